#include "TelvaneUI/Web/Engine/WebLoadErrors.h"

#include <array>
#include <utility>

namespace telvane {

namespace {

using EngineDomain = QWebEngineLoadingInfo::ErrorDomain;
using CoreDomain = WebLoadError::Domain;

// The one table between the engine's error domains and the core's.
constexpr std::array<std::pair<EngineDomain, CoreDomain>, 8> loadErrorDomains{{
    {QWebEngineLoadingInfo::NoErrorDomain, CoreDomain::none},
    {QWebEngineLoadingInfo::InternalErrorDomain, CoreDomain::internal},
    {QWebEngineLoadingInfo::ConnectionErrorDomain, CoreDomain::connection},
    {QWebEngineLoadingInfo::CertificateErrorDomain, CoreDomain::certificate},
    {QWebEngineLoadingInfo::HttpErrorDomain, CoreDomain::http},
    {QWebEngineLoadingInfo::FtpErrorDomain, CoreDomain::ftp},
    {QWebEngineLoadingInfo::DnsErrorDomain, CoreDomain::dns},
    {QWebEngineLoadingInfo::HttpStatusCodeDomain, CoreDomain::httpStatusCode},
}};

}  // namespace

WebLoadError::Domain webLoadErrorDomain(QWebEngineLoadingInfo::ErrorDomain domain) {
    for (const auto& [engine, core] : loadErrorDomains) {
        if (engine == domain) return core;
    }
    // A domain newer than this table is still a failure.
    return CoreDomain::internal;
}

WebLoadError webLoadError(const QWebEngineLoadingInfo& info) {
    WebLoadError error;
    switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
        case QWebEngineLoadingInfo::LoadSucceededStatus: return error;
        case QWebEngineLoadingInfo::LoadStoppedStatus: error.stopped = true; break;
        case QWebEngineLoadingInfo::LoadFailedStatus: break;
    }
    error.domain = webLoadErrorDomain(info.errorDomain());
    error.code = info.errorCode();
    // A stopped load may come without a domain; it is still not a success.
    if (error.domain == CoreDomain::none) {
        error.domain = CoreDomain::internal;
        if (error.stopped && error.code == 0) error.code = WebLoadError::abortedCode;
    }
    return error;
}

}  // namespace telvane
