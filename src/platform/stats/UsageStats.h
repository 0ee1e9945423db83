#pragma once
// The usage-statistics service: each custom event becomes one JSON line, {"time": ...,
// "event": name, ...fields}, appended to stats.jsonl in the data folder. Recording never
// fails the game: when the file cannot be opened or written (no permission, a full disk) the
// event is dropped and a warning is logged once per kind of failure.
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class UsageStats {
  public:
    // Appends one event line; false when it was lost.
    static bool record(const std::string& event, const nlohmann::json& fields = {});
    // The file written: the one set with setPath, else <data folder>/stats.jsonl.
    static std::string path();
    // Writes to another file ("" restores the default; tests point it at /dev/full).
    static void setPath(const std::string& file);
    // Events recorded and lost since start.
    static int recorded();
    static int lost();
};

}  // namespace eng
