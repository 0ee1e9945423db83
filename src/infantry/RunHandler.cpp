#include "infantry/RunHandler.h"

namespace dm {

void RunHandler::Start() {
    // to do
}

void RunHandler::Running() {
    // to do
}

bool RunHandler::RunStatus() const {
    return {};  // to do
}

void RunHandler::NowRun() {
    // to do
}

void RunHandler::InvertBool() {
    // to do
}

void RunHandler::HasSilencer() {
    // to do
}

void RunHandler::NoSilencer() {
    // to do
}

}  // namespace dm
