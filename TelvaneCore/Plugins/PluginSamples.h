#pragma once

#include "TelvaneCore/Player/ShelfLayout.h"

namespace telvane {

// The real item builders of the plugins, fed the fixed sample inputs, for
// the preview pills of the settings: ShelfLayout::samplePill(kind, size,
// PluginSamples::builders()).
namespace PluginSamples {

// The statistics, the chat ticker and the clock.
ShelfLayout::SampleBuilders builders();

}  // namespace PluginSamples

}  // namespace telvane
