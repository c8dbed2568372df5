/*
 * Renders preview pictures of the tray icons, toasts, tray panel, player chrome, settings panes
 * and plugin shelves to PNG files, using sample data and drawn pictures in place of network
 * content. run forces the offscreen platform unless one is set, builds the application and
 * registers the pixel font. It then hands the output folder to the one capture routine chosen by
 * the launch mode. Each routine builds real widgets, lets queued events run through settle, grabs
 * or renders them and passes the image to writeShot.
 */
#include "TelvaneUI/Shell/PreviewCapture.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QQuickWidget>
#include <QStyle>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "TelvaneCore/Player/PlayerState.h"
#include "TelvaneCore/Player/ShelfLayout.h"
#include "TelvaneCore/Shell/PreviewSamples.h"
#include "TelvaneCore/Tray/Appearance.h"
#include "TelvaneCore/Tray/MenuModelBuilder.h"
#include "TelvaneUI/Alerts/ToastView.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Panel/PanelHost.h"
#include "TelvaneUI/Player/PlayerChrome.h"
#include "TelvaneUI/Plugins/PipPluginShelfView.h"
#include "TelvaneUI/Plugins/ShelfStripView.h"
#include "TelvaneUI/Settings/SettingsWindow.h"
#include "TelvaneUI/Support/LookPalette.h"
#include "TelvaneUI/Support/PixelText.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Tray/StatusIcon.h"

namespace telvane::PreviewCapture {

namespace {

namespace fs = std::filesystem;
namespace PS = PreviewSamples;

// TELVANE_PREVIEW_DIR, else the working folder; made when missing (a
// failure shows as lines without files).
fs::path outputFolder() {
    const char* chosen = std::getenv("TELVANE_PREVIEW_DIR");
    std::error_code ignored;
    // A relative value is taken from the working folder, and the lines name it in full.
    const fs::path folder = chosen != nullptr ? fs::absolute(fs::path(chosen), ignored) : fs::current_path(ignored);
    fs::create_directories(folder, ignored);
    return folder;
}

// Writes one picture and says so; a picture that could not be made has no line.
void writeShot(const QImage& picture, const fs::path& file) {
    if (picture.isNull()) return;
    (void)picture.save(toQString(file.string()), "PNG");
    std::printf("wrote %s\n", file.string().c_str());
}

void settle() {
    // Five passes of the event loop give layout, polish and queued calls a chance to run before a
    // grab; the count is fixed and does not wait for the loop to go idle.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A stand-in for a video frame or a thumbnail: no picture comes from the network.
QImage samplePicture(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromRgbF(0.11f, 0.17f, 0.23f));
    gradient.setColorAt(0.5, QColor::fromRgbF(0.04f, 0.06f, 0.09f));
    gradient.setColorAt(1, QColor::fromRgbF(0.16f, 0.11f, 0.07f));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 90));
    painter.drawText(image.rect().adjusted(12, 12, -12, -12), Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("\u25B6 live stream"));
    return image;
}

// Has the picture loader's shape but answers at once with a 480 by 360 sample, ignoring the
// address and the context object.
void loadSamplePicture(const std::string&, QObject*, const std::function<void(QImage)>& done) {
    done(samplePicture(QSize(480, 360)));
}

// Showing the widget before the grab lets it lay out at the given size; the grab then renders it
// together with its children.
QImage widgetShot(QWidget& widget, QSize size) {
    widget.resize(size);
    widget.show();
    settle();
    return widget.grab().toImage();
}

void icons(const fs::path& folder) {
    const struct {
        StreamPhase phase;
        const char* file;
    } phases[] = {{StreamPhase::offline, "tray-offline.png"},
                  {StreamPhase::upcoming, "tray-upcoming.png"},
                  {StreamPhase::live, "tray-live.png"}};
    for (const auto& each : phases) {
        // Drawn at the tray's size and enlarged pixel for pixel; the
        // offline body is black on a light grey so its outline shows.
        const QImage small = StatusIcon::image(StatusIcon::kind(each.phase), 18, QColor(Qt::black));
        // 144 is eight times the 18-pixel source, so fast scaling turns each source pixel into a
        // crisp 8 by 8 block.
        QImage canvas(144, 144, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(each.phase == StreamPhase::offline ? QColor::fromRgbF(0.82f, 0.82f, 0.82f)
                                                       : QColor(Qt::transparent));
        QPainter painter(&canvas);
        painter.drawImage(canvas.rect(), small.scaled(144, 144, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        painter.end();
        writeShot(canvas, folder / each.file);
    }

    // One timestamp is shared by the samples, the toasts and the panel, so their relative times
    // agree.
    const Date now = Date::now();
    const struct {
        ChannelStatus status;
        const char* file;
    } toasts[] = {{PS::upcoming(now), "toast-upcoming.png"}, {PS::live(now), "toast.png"}};
    for (const auto& toast : toasts) {
        // Each toast gets a dismiss handler that does nothing and the sample loader, and is sized
        // to its content before the grab.
        ToastView view(toast.status, GroupMode::dailyUploads, std::nullopt, ToastLook{}, {.onDismiss = [] {}}, now,
                       loadSamplePicture);
        view.adjustSize();
        writeShot(widgetShot(view, view.size()), folder / toast.file);
    }

    AppModel model(now);
    model.setMenu(makeMenuModel({PS::live(now), PS::secondUpcoming(now)}, now));
    PanelHost host(model, [now] { return now; }, {loadSamplePicture, nullptr});
    QQuickWidget& panel = *host.widget();
    // Height is the popover's fitted height, but at least 220: a fitted 180.5 gives 220, and a
    // fitted 310.7 truncates to 310.
    panel.resize(420, static_cast<int>(std::max(220.0, host.popover()->fittedHeight())));
    panel.show();
    settle();
    writeShot(panel.grabFramebuffer(), folder / "tray.png");
}

void chrome(const fs::path& folder) {
    PlayerState state;
    state.setStatus(PS::chrome(Date::now()));
    // The same state is reused, and a fresh bar is built for each pinned value so each picture
    // shows one setting.
    for (const bool pinned : {true, false}) {
        state.setPinned(pinned);
        PlayerChrome bar(state, {});
        bar.setLook(ThemePalette::ember, NameStyles::defaultStyle);
        bar.resize(720, 36);
        bar.ensurePolished();
        (void)bar.grab();  // lays out once at its size
        writeShot(bar.grab().toImage(), folder / (pinned ? "pip-chrome-pinned.png" : "pip-chrome-unpinned.png"));
    }
}

// A fresh model for every shot, so that what one pane changes stays out of the next.
void fillSettingsModel(AppModel& model) {
    model.setGroups(PS::settingsGroups());
    model.setRoster(PS::settingsRoster());
}

void settingsShot(AppModel& model, SettingsPane pane, bool dark, QSize size, const fs::path& file) {
    // The palette is application-wide, so it stays set after this returns; callers restore the
    // light palette when they finish.
    QApplication::setPalette(lookPalette(dark));
    SettingsWindow window(model, nullptr, nullptr, pane);
    // The minimum size is cleared so the window can take sizes below its usual minimum.
    window.setMinimumSize(0, 0);
    writeShot(widgetShot(window, size), file);
}

void settings(const fs::path& folder) {
    // One file for each pane, size and look; the name is the pane id, the size suffix, a dash, the
    // look name and .png.
    for (const auto pane : PS::settingsPanes())
        for (const auto& size : PS::settingsSizes())
            for (const auto& look : PS::settingsLooks()) {
                AppModel model(Date::now());
                fillSettingsModel(model);
                settingsShot(model, pane, look.dark, QSize(size.width, size.height),
                             folder / (std::string(pane.id()) + size.suffix + "-" + look.name + ".png"));
            }
    QApplication::setPalette(lookPalette(false));
}

// The shelf with its pills for a size class over `ground`.
void addShelf(QWidget& parent, const QRect& frame, const ThemePalette& palette, PipShelf::SizeClass size,
              const std::vector<ShelfPill>& pills) {
    auto* shelf = new PipPluginShelfView(frame, &parent);
    // Reduced motion is forced on, so the captures do not depend on animation timing.
    shelf->strip().reducesMotion = [] { return true; };
    shelf->setThemePalette(palette);
    shelf->update(pills, size, std::nullopt);
    shelf->show();
}

// The widget tree is painted onto an image prefilled with ground, so anything the widgets leave
// unpainted shows that colour; only the children are drawn, not the container's own background.
QImage render(QWidget& container, const QColor& ground) {
    container.show();
    settle();
    QImage picture(container.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(ground);
    container.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// A player window's picture and its resize bar over the theme's ground, the shelf below.
QImage shelfShot(const PS::ShelfKind& kind, const ThemePalette& palette) {
    const int shelfHeight = static_cast<int>(PipShelf::height(kind.size));
    // 16-pixel margins on every side (32 in all), plus the 16-pixel resize bar and a 2-pixel gap
    // before the shelf. For example, a 320 by 180 picture with a 40-pixel shelf gives 352 by 270.
    const QSize area(kind.pictureWidth + 32, kind.pictureHeight + shelfHeight + 18 + 32);
    QImage ground(area, QImage::Format_ARGB32_Premultiplied);
    ground.fill(qcolor(palette.ground));
    {
        QPainter painter(&ground);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect picture(16, 16, kind.pictureWidth, kind.pictureHeight);
        QPainterPath rounded;
        rounded.addRoundedRect(picture, 10, 10);
        // The picture is clipped to a rectangle with 10-pixel rounded corners; clipping is
        // switched off before the bar so the bar stays square.
        painter.setClipPath(rounded);
        painter.drawImage(picture, samplePicture(picture.size()));
        painter.setClipping(false);
        // The bar starts on the row just below the picture: bottom() is top plus height minus one,
        // so the bar's top is 16 + pictureHeight.
        const QRect bar(16, picture.bottom() + 1 - 0, kind.pictureWidth, 16);
        painter.fillRect(bar, qcolor(palette.chrome));
        const bool light = palette.theme == ColorTheme::paper;
        // A 28 by 3 grip centred on the bar: faint dark on the paper theme and faint light on the
        // others.
        painter.fillRect(QRect(bar.center().x() - 14, bar.center().y() - 1, 28, 3),
                         light ? QColor(0, 0, 0, 46) : QColor(255, 255, 255, 77));
    }
    QWidget container;
    container.setFixedSize(area);
    const auto pills = ShelfLayout::pills(PS::shelfItems(kind.size, kind.nerds, kind.fading), kind.size, false);
    addShelf(container, QRect(16, 16 + kind.pictureHeight + 16 + 2, kind.pictureWidth, shelfHeight), palette, kind.size,
             pills);
    // The widgets render onto a transparent image, which is then laid over the painted ground,
    // since the container has no ground of its own.
    QImage picture = render(container, Qt::transparent);
    QPainter over(&ground);
    over.drawImage(0, 0, picture);
    over.end();
    return ground;
}

// Screen rectangles are y up; widgets are y down.
QRect onScreen(const Rect& rect, int screenHeight) {
    // Flips y: a rectangle at y 100 with height 50 on a 900-high screen gets a top of 900 − 150 =
    // 750.
    return QRect(static_cast<int>(rect.x), screenHeight - static_cast<int>(rect.y + rect.height),
                 static_cast<int>(rect.width), static_cast<int>(rect.height));
}

void drawChatColumn(QPainter& painter, const QRect& column, const ThemePalette& palette) {
    QLinearGradient shadow(column.left() - 28, 0, column.left(), 0);
    shadow.setColorAt(0, QColor(0, 0, 0, 0));
    shadow.setColorAt(1, QColor(0, 0, 0, 140));
    painter.fillRect(QRect(column.left() - 28, 0, 28, column.height()), shadow);
    painter.fillRect(column, qcolor(palette.chrome));
    const int header = static_cast<int>(PipShelf::columnHeaderHeight);
    painter.setPen(qcolor(palette.textChrome));
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(column.left(), 0, column.width(), header), Qt::AlignCenter,
                     toQString(PipShelf::columnTitle));
    painter.fillRect(QRect(column.left(), header, column.width(), 1), qcolor(palette.textFaint));
    const struct {
        const char* author;
        const char* text;
        const char* amount;
    } rows[] = {{"@pixelmoth", "that build finally went green lol", nullptr},
                {"@tidewater", "what font is the terminal?", nullptr},
                {"@quietfox", "hi from Lisbon", nullptr},
                {"@n0va", "thanks for the stream, keep going!", "$5.00"},
                {"@maplebyte", "the tests caught it, nice", nullptr},
                {"@groundloop", "can you show the config again?", nullptr},
                {"@yarrow", "lurking and learning", nullptr},
                {"@seabright", "gg", nullptr}};
    font.setPixelSize(13);
    // Places the rows so they end near the column's bottom: 8 rows at 24 pixels, a 12-pixel margin
    // and 20 more pixels. With a column bottom of 899, the first row starts at 899 − 12 − 192 − 20
    // = 675.
    int y = column.bottom() - 12 - static_cast<int>(std::size(rows)) * 24 - 20;
    for (const auto& row : rows) {
        const int x = column.left() + 12;
        // A row with an amount becomes a tinted 42-pixel block with a 2-pixel accent edge, with
        // amount and author on one line and the text below it; it takes 48 pixels instead of 24.
        if (row.amount != nullptr) {
            const QRect block(column.left() + 8, y - 4, column.width() - 16, 42);
            painter.fillRect(block, qcolor(palette.accentWash));
            painter.fillRect(QRect(block.left(), block.top(), 2, block.height()), qcolor(palette.accent));
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(qcolor(palette.accent));
            painter.drawText(QPoint(x + 4, y + 12), QString::fromUtf8(row.amount) + QStringLiteral(" \u00B7 ") +
                                                        QString::fromUtf8(row.author));
            font.setBold(false);
            painter.setFont(font);
            painter.setPen(qcolor(palette.textPrimary));
            painter.drawText(QPoint(x + 4, y + 30), QString::fromUtf8(row.text));
            y += 48;
            continue;
        }
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(qcolor(palette.accent));
        const QString author = QString::fromUtf8(row.author);
        painter.drawText(QPoint(x, y + 14), author);
        // The message starts after the author plus two spaces, measured in the bold font that is
        // still set on the painter.
        const int after = painter.fontMetrics().horizontalAdvance(author + QStringLiteral("  "));
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(qcolor(palette.textPrimary));
        painter.drawText(QPoint(x + after, y + 14), QString::fromUtf8(row.text));
        y += 24;
    }
}

// The full-screen player: the picture, the plugin band below it and the chat column at the right.
QImage fullScreenShot(const ThemePalette& palette) {
    // The screen is a fixed 1440 by 900; the split works in y-up screen rectangles, which onScreen
    // converts.
    constexpr int width = 1440, height = 900;
    const auto size = PipShelf::SizeClass::fullScreen;
    const auto pills = ShelfLayout::pills(PS::shelfItems(size, false, false), size, true);
    const auto split = PipShelf::fullScreenSplit(Rect{0, 0, width, height}, PipShelf::bandVisible(pills), true);
    QImage ground(width, height, QImage::Format_ARGB32_Premultiplied);
    ground.fill(Qt::black);
    {
        QPainter painter(&ground);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect video = onScreen(split.video, height);
        // The picture keeps 16:9 inside the video area and is pinned to its top-left corner; a
        // 1100 by 800 area gives 1100 by 618, as integer division truncates 618.75.
        const QSize fitted = QSize(16, 9).scaled(video.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(video.topLeft(), fitted), samplePicture(fitted));
        if (split.column) drawChatColumn(painter, onScreen(*split.column, height), palette);
    }
    // The band is drawn only when the split has one; it goes onto a full-size transparent layer so
    // its screen position carries over.
    if (split.band) {
        QWidget container;
        container.setFixedSize(width, height);
        addShelf(container, onScreen(*split.band, height), palette, size, pills);
        const QImage band = render(container, Qt::transparent);
        QPainter over(&ground);
        over.drawImage(0, 0, band);
    }
    return ground;
}

void plugins(const fs::path& folder) {
    for (const auto* palette : PS::pluginPalettes()) {
        const std::string theme(textOf(palette->theme));
        const bool dark = palette->theme != ColorTheme::paper;
        for (const auto& kind : PS::shelfKinds())
            writeShot(shelfShot(kind, *palette), folder / ("shelf-" + kind.name + "-" + theme + ".png"));
        writeShot(fullScreenShot(*palette), folder / ("fullscreen-" + theme + ".png"));
        // A fresh model whose colour theme is this palette's, so the plugins pane shows that theme
        // as the one chosen.
        AppModel model(Date::now());
        AppSettings chosen = model.settings();
        chosen.colorTheme = palette->theme;
        model.setSettings(chosen);
        model.setSystemIsDark(dark);
        settingsShot(model, SettingsPane::plugins, dark, QSize(760, 900),
                     folder / ("plugins-pane-fresh-" + theme + ".png"));
    }
    QApplication::setPalette(lookPalette(false));
}

}  // namespace

int run(LaunchMode mode, int argc, char** argv) {
    // Offscreen unless a platform is forced.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PanelHost::useSoftwareRenderer();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Telvane"));
    PixelText::registerFont();
    const fs::path folder = outputFolder();
    switch (mode) {
        case LaunchMode::previewIcons: icons(folder); break;
        case LaunchMode::previewChrome: chrome(folder); break;
        case LaunchMode::previewSettings: settings(folder); break;
        case LaunchMode::previewPlugins: plugins(folder); break;
        // Modes that are not previews capture nothing, yet the output folder is still made and the
        // call answers 0.
        case LaunchMode::headless:
        case LaunchMode::menuBar: break;
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace telvane::PreviewCapture
