// Text for painting, the same on every display: pango with a sans font of about 9 points, or the
// font a window asks for.
#pragma once

#include <string>
#include <string_view>

#include "driver.h"

namespace pmx::text {

// The driver's own font, for text that asks for none: the sans family every desktop aliases
// (fontconfig picks the face), at this size. "Helv" asks for the same family.
inline constexpr const char* kOwnFamily = "Sans";
inline constexpr int kOwnPoints = 9;

// An empty request is the sans font of about 9 points.
TextExtent measureText(const FontRequest& font, std::string_view utf8);
// The family of the face fontconfig gives for a request (which may stand in for the one asked
// for when that is not installed); empty when none loads.
std::string familyFound(const FontRequest& font);
void drawText(cairo_t* cr, const FontRequest& font, double x, double y, std::string_view utf8);

}  // namespace pmx::text
