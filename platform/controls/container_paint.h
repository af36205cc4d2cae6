// Paints a container's data as its geometry lays it out: white background, black text, selected records highlighted,
// the cursored record framed, column titles and separators, the split bar and the scroll bars.
#pragma once

#include "controls/container_data.h"
#include "controls/container_geometry.h"
#include "controls/paint_support.h"

namespace pmx::controls {

// `cr` has its origin at the window's top-left corner. `focused`: the cursor frame is drawn.
void paintContainer(cairo_t* cr, const ContainerData& data, ContainerGeometry& geometry, const Graphics& graphics,
                    bool focused);

}  // namespace pmx::controls
