#pragma once

#include <QWebEngineLoadingInfo>

#include "TelvaneCore/Player/WebLoadError.h"

namespace telvane {

// The engine's report of a finished load in the core's terms, so that
// `PlaybackFailureClassifier` reads it. Success gives the domain `none`.
WebLoadError webLoadError(const QWebEngineLoadingInfo& info);
WebLoadError::Domain webLoadErrorDomain(QWebEngineLoadingInfo::ErrorDomain domain);

}  // namespace telvane
