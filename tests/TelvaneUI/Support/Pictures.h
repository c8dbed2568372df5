#pragma once

#include <string_view>

#include <QImage>
#include <QString>

#include "TestPaths.h"

namespace telvane {

// Where a render test leaves its pictures to be looked at:
// TELVANE_TEST_OUTPUT/<name>.png. True when written.
inline bool savePicture(std::string_view name, const QImage& picture) {
    const QString file = QString::fromUtf8(TELVANE_TEST_OUTPUT) + u'/' +
                         QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
                         QStringLiteral(".png");
    return picture.save(file);
}

// A blank render is one colour all over.
inline bool isOneColour(const QImage& picture) {
    if (picture.isNull()) return true;
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != first) return false;
    return true;
}

}  // namespace telvane
