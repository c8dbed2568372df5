#pragma once

#include "TelvaneCore/Player/ShelfLayout.h"

namespace telvane {

// The real item builders of the plugins, fed the fixed sample inputs, for
// the preview pills of the settings: ShelfLayout::samplePill(kind, size,
// PluginSamples::builders()).
namespace PluginSamples {

// The statistics and the clock; the ticker's builder stays empty until the
// chat ticker gives its item.
ShelfLayout::SampleBuilders builders();

}  // namespace PluginSamples

}  // namespace telvane
