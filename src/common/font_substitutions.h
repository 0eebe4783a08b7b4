#pragma once

namespace zorvex {

// Maps the face names stored in templates (宋体, 楷体, 黑体, SimSun …) to installed Debian faces of
// the same kind (AR PL UMing, AR PL UKai, WenQuanYi), so stored fonts keep working on screen and
// printed PDFs can be searched and copied. Call once at start, before any widget or page is drawn.
void registerFontSubstitutions();

} // namespace zorvex
