// The table of own window handles: slot index plus generation, so stale handles fail.
#include "core/core_state.h"

namespace pmx::core {
namespace {

constexpr HWND kOwnBit = 0x80000000u;
constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kGenerationMask = 0x7FF;

HWND makeHandle(uint32_t index, uint32_t generation) { return kOwnBit | (generation << kIndexBits) | index; }

}  // namespace

bool isOwnHandle(HWND hwnd) { return (hwnd & kOwnBit) != 0; }

HWND HandleTable::add(std::unique_ptr<Window> window) {
  uint32_t index;
  if (!free_.empty() && (free_.size() > 64 || slots_.size() > kIndexMask)) {
    index = free_.front();
    free_.pop_front();
  } else if (slots_.size() <= kIndexMask) {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    return NULLHANDLE;  // a million windows at once
  }
  Slot& slot = slots_[index];
  slot.generation = (slot.generation % kGenerationMask) + 1;  // 1..2047, never 0
  HWND hwnd = makeHandle(index, slot.generation);
  window->hwnd = hwnd;
  slot.window = std::move(window);
  return hwnd;
}

Window* HandleTable::find(HWND hwnd) const {
  if (!isOwnHandle(hwnd)) return nullptr;
  uint32_t index = hwnd & kIndexMask;
  uint32_t generation = (hwnd >> kIndexBits) & kGenerationMask;
  if (index == 0 || index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[index];
  if (!slot.window || slot.generation != generation) return nullptr;
  return slot.window.get();
}

void HandleTable::remove(HWND hwnd) {
  if (!find(hwnd)) return;
  uint32_t index = hwnd & kIndexMask;
  slots_[index].window.reset();
  free_.push_back(index);
}

void HandleTable::clear() {
  for (size_t i = 1; i < slots_.size(); ++i) {
    if (slots_[i].window) {
      slots_[i].window.reset();
      free_.push_back(static_cast<uint32_t>(i));
    }
  }
}

Core& state() {
  static Core* c = new Core;  // never destroyed: windows may be touched during process exit
  return *c;
}

Window* window(HWND hwnd) { return state().windows.find(hwnd); }

}  // namespace pmx::core
