#pragma once

namespace zorvex {

// Maps the face names stored in templates (宋体, 黑体, SimSun …) to the installed Noto CJK faces,
// so stored fonts keep working. Call once at start, before any widget or page is drawn.
void registerFontSubstitutions();

} // namespace zorvex
