/*
 * Hands out fixed tables of clip names and display texts as references to function-local statics,
 * each built on the first call and then shared by its callers. The clip names are the keys
 * makeVoice looks up; it returns an empty buffer for an unknown name, so a misspelling here
 * compiles without complaint.
 */
#include "content/GameVoiceSets.h"

namespace dm::voice {

const std::vector<std::string>& maleLines() {
    static const std::vector<std::string> v{"voice_male_1", "voice_male_2", "voice_male_3",
                                            "voice_male_4"};
    return v;
}

const std::vector<std::string>& femaleLines() {
    static const std::vector<std::string> v{"voice_female_1", "voice_female_2", "voice_female_3",
                                            "voice_female_4"};
    return v;
}

// Position in a set is the message number, so both sets keep the order of baseAttackCaptions:
// message 2 pairs voice_alert_5 or voice_alert_6 with the "on fire" caption.
const std::vector<std::vector<std::string>>& baseAttackSets() {
    // Two radio operators: a steadier one and a more urgent one; the same call of a lost base.
    static const std::vector<std::vector<std::string>> v{
        {"voice_alert_1", "voice_alert_3", "voice_alert_5", "voice_alert_2", "voice_alert_4",
         "voice_base_down"},
        {"voice_alert_2", "voice_alert_4", "voice_alert_6", "voice_alert_1", "voice_alert_3",
         "voice_base_down"},
    };
    return v;
}

const std::vector<std::string>& repairLines() {
    // The first clip is rendered with a male speaker, the second with a female one.
    static const std::vector<std::string> v{"voice_repair_1", "voice_repair_2"};
    return v;
}

const std::vector<std::string>& baseAttackCaptions() {
    // Inserting or removing an entry shifts the later messages, so the voice sets must change with
    // it.
    static const std::vector<std::string> v{
        "Your base is \n under attack!!!",          // first damage
        "Only a third of \n your base is left!!!",  // a third left
        "Your base is \n on fire!!!",               // half left
        "Your base is \n about to fall!!!",         // a quarter left
        "Defend \n your base!!!",                   // spare
        "Your base is destroyed",                   // destroyed
    };
    return v;
}

const std::vector<std::string>& winStrings() {
    static const std::vector<std::string> v{
        "Great Work, You Won!!!",
        "Mission Accomplished!!!",
        "The Base Is Safe, Well Done!!!",
        "Enemies Wiped Out!!!",
    };
    return v;
}

}  // namespace dm::voice
