#pragma once
// The game's log: one file in the data directory plus stderr for warnings and errors.
#include <string>
#include <string_view>

namespace eng {

class Log {
public:
    enum class Level { Info, Warning, Error };

    // Opens (appends to) the log file; until called, lines go to stderr only.
    static void open(const std::string& path);
    // Closes the log file.
    static void close();
    // Path of the open log file, empty when none.
    static const std::string& path();
    // Writes an informational line (file only, stderr too when verbose).
    static void info(std::string_view msg);
    // Writes a warning line to the file and to stderr.
    static void warn(std::string_view msg);
    // Writes an error line to the file and to stderr.
    static void error(std::string_view msg);
    // Echo info lines on stderr as well.
    static void setVerbose(bool v);
    // Keep warnings off stderr (tests that provoke them on purpose).
    static void setQuiet(bool q);
    // Number of warnings and errors written since start (tests read it).
    static int problemCount();

private:
    static void write(Level level, std::string_view msg);
};

}  // namespace eng
