#pragma once

#include <functional>
#include <stop_token>
#include <string>

#include <QImage>

class QObject;
class QThreadPool;

namespace telvane {

class CatalogTransport;

// Fetches a picture and hands it (null on failure) to `done` on the GUI
// thread, unless `context` is gone by then.
using PictureLoader = std::function<void(const std::string& url, QObject* context, std::function<void(QImage)> done)>;

// A picture through the site client's transport (its size limit, its
// session), fetched and decoded on `pool`. Any answer but a 2xx is a
// failure whatever its body: the site answers a missing thumbnail with a
// grey picture and a 404, and that picture must never stand for the video.
void loadPicture(const CatalogTransport& transport, const std::string& url, QThreadPool& pool, std::stop_token stop,
                 QObject* context, std::function<void(QImage)> done);

}  // namespace telvane
