// The game's version text, shown in --help and the summary.
namespace dm {
const char* gameVersion() { return "0.1"; }
}  // namespace dm
