#pragma once
// Internal to the renderer: which GL context is current (0: none, the null renderer).
// GL objects remember the context that made them, so a texture outliving its window never
// calls GL with a dead context.
#include <cstdint>

namespace engine::glstate {
uint64_t Current();
void Set(uint64_t context);
// The framebuffer and viewport drawing returns to after a render texture.
void SetFrameTarget(unsigned framebuffer, int width, int height);
void BindFrameTarget();
}  // namespace engine::glstate
