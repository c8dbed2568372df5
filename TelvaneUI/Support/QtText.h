#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace telvane {

// The one crossing between the core's UTF-8 texts and Qt's strings.
inline QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toStdString(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace telvane
