#include "platform/programend.h"

#include <atomic>

namespace {
std::atomic<bool> ending{false};
}  // namespace

void ProgramEnd::begin() {
    ending = true;
}

bool ProgramEnd::begun() {
    return ending;
}

void ProgramEnd::reset() {
    ending = false;
}
