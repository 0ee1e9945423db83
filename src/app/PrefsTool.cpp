/*
 * Reads or edits the stored settings from the command line. The directory option is taken out of
 * the arguments first, since the store's path depends on it; then the store is opened and one
 * command runs on it. Each change goes through save() before success is reported. The exit code is
 * 0 for success, 1 for a key that does not exist, 2 for bad usage, a bad value or an unusable
 * directory, and 3 for a change that could not be stored.
 */
#include "app/PrefsTool.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/os/Paths.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"

namespace dm {
using namespace eng;

namespace {
const char* typeName(PrefValue::Type t) {
    switch (t) {
        case PrefValue::Type::Int:
            return "int";
        case PrefValue::Type::Float:
            return "float";
        case PrefValue::Type::String:
            return "string";
    }
    return "?";
}

// How long a change waits for a settings file that another program has locked.
constexpr std::chrono::seconds kLockWait{3};

// Saves what the command changed; false (with the reason on stderr) when it could not be saved.
bool save(PrefsStore& store, const std::string& path) {
    std::string why;
    // Success needs both steps: flush() within the lock wait, then sync(). When flush() succeeds
    // and sync() fails, no reason has been filled in, and the line below supplies one.
    if (store.flush(kLockWait, &why) && store.sync()) return true;
    if (why.empty()) why = "it could not be forced to disk";
    std::fprintf(stderr, "drenmoor: could not save the change to %s: %s (tried for %d s)\n",
                 path.c_str(), why.c_str(), int(kLockWait.count()));
    return false;
}

int usage() {
    std::fprintf(stderr,
                 "usage: drenmoor prefs [--data-dir DIR] list | get KEY | set KEY int|float|string "
                 "VALUE | delete KEY | reset\n");
    return 2;
}
}  // namespace

int runPrefsTool(const std::vector<std::string>& in) {
    std::vector<std::string> args;
    for (size_t i = 0; i < in.size(); ++i) {
        // The option may stand anywhere, and the last one wins: "get --data-dir D volume" leaves
        // "get volume" in args.
        if (in[i] == "--data-dir") {
            if (i + 1 >= in.size()) return usage();
            if (in[i + 1].empty()) {
                std::fprintf(stderr, "drenmoor: --data-dir needs a directory\n");
                return 2;
            }
            // The increment also steps over the directory, so it does not end up among the
            // command's words.
            setDataDir(in[++i]);
        } else {
            args.push_back(in[i]);
        }
    }
    if (args.empty()) return usage();
    std::string err;
    if (!ensureDir(dataDir(), &err)) {
        std::fprintf(stderr, "drenmoor: cannot use the data directory %s: %s\n", dataDir().c_str(),
                     err.c_str());
        return 2;
    }
    const std::string path = dataDir() + "/prefs.db";
    PrefsOpenResult opened = openSqlitePrefsStore(path, PrefsWrites::Direct);
    PrefsStore& store = *opened.store;
    const std::string& cmd = args[0];
    const bool changes = cmd == "set" || cmd == "delete" || cmd == "reset";
    // Only the changing commands are refused on a store that does not persist; list and get still
    // work on it.
    if (changes && !store.persistent()) {
        std::fprintf(stderr, "drenmoor: cannot change settings: %s\n", opened.warning.c_str());
        return 3;
    }
    if (cmd == "list" && args.size() == 1) {
        for (auto& [k, v] : store.all())
            std::printf("%s\t%s\t%s\n", k.c_str(), typeName(v.type), v.text().c_str());
        return 0;
    }
    if (cmd == "get" && args.size() == 2) {
        auto v = store.get(args[1]);
        // A missing key prints nothing; the exit code alone tells it from a stored empty string,
        // which prints a blank line and gives 0.
        if (!v) return 1;
        std::printf("%s\n", v->text().c_str());
        return 0;
    }
    if (cmd == "set" && args.size() == 4) {
        const std::string &key = args[1], &type = args[2], &text = args[3];
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old value would
        // make a good number look bad.
        errno = 0;
        if (type == "int") {
            long v = std::strtol(text.c_str(), &end, 10);
            // Refuses empty text, trailing characters ("12x") and values outside 32 bits. Where
            // long has 64 bits, 3000000000 is caught by the range test; where it has 32, by errno.
            if (text.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX) {
                std::fprintf(stderr, "drenmoor: \"%s\" is not an int\n", text.c_str());
                return 2;
            }
            store.set(key, PrefValue::ofInt(int(v)));
        } else if (type == "float") {
            float v = std::strtof(text.c_str(), &end);
            if (text.empty() || *end) {
                std::fprintf(stderr, "drenmoor: \"%s\" is not a float\n", text.c_str());
                return 2;
            }
            store.set(key, PrefValue::ofFloat(v));
        } else if (type == "string") {
            store.set(key, PrefValue::ofString(text));
        } else {
            return usage();
        }
        return save(store, path) ? 0 : 3;
    }
    if (cmd == "delete" && args.size() == 2) {
        const bool existed = store.remove(args[1]);
        // A failed save (3) takes precedence over the answer whether the key existed (0 or 1).
        if (!save(store, path)) return 3;
        return existed ? 0 : 1;
    }
    if (cmd == "reset" && args.size() == 1) {
        store.clear();
        return save(store, path) ? 0 : 3;
    }
    return usage();
}

}  // namespace dm
