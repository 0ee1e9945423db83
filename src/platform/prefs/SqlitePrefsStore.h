#pragma once
// The settings store kept in an SQLite file, and how it is opened (with recovery from bad files).
#include <memory>
#include <string>

#include "platform/prefs/PrefsStore.h"

namespace eng {

// What opening a settings file gave.
struct PrefsOpenResult {
    // The store to use; never null (an in-memory one when the file could not be used).
    std::unique_ptr<PrefsStore> store;
    // Non-empty when something went wrong (also written to the log).
    std::string warning;
    // Where an unreadable old file was moved to, empty when nothing was moved.
    std::string movedTo;
};

// How the store writes. Fast: each change is recorded in "<path>-pending" with one write before
// it is committed in the background, so the caller does not wait for the database and a killed
// process loses nothing. Direct: changes are only committed (for a tool that waits with flush()
// and must not leave a change behind that it reported as failed).
enum class PrefsWrites { Fast, Direct };

// Opens (creating when missing) the settings file at path. A corrupt file is moved aside to
// "<path>.corrupt-YYYYMMDD-HHMMSS" and a fresh one started; when the file cannot be written or
// moved, the settings live in memory for the session and nothing on disk is touched.
PrefsOpenResult openSqlitePrefsStore(const std::string& path,
                                     PrefsWrites writes = PrefsWrites::Fast);

// Runs a full integrity check on the settings file at path without changing it; empty when the
// file is sound, otherwise what is wrong.
std::string checkSqlitePrefsFile(const std::string& path);

}  // namespace eng
