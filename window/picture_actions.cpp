#include "window/picture_actions.h"

#include "record/picture_file.h"
#include "settings/preferences.h"
#include "view/surface_view.h"
#include "window/save_dialogs.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

constexpr FileType pictureTypes[] = {{"PNG images (*.png)", "png"}};
constexpr SaveKind pictureFile{"savePictureDialog", pictureTypes};

} // namespace

PictureActions::PictureActions(SurfaceView& picture, QWidget& window, Preferences& preferences)
    : QObject(&window)
    , picture(picture)
    , window(window)
    , preferences(preferences) {}

void PictureActions::save() {
    askForFile(window, preferences, pictureFile, tr("Save Picture"), *this,
               [this](const QString& path) { saveTo(path); });
}

bool PictureActions::saveTo(const QString& chosen) {
    const QString path = withExtension(chosen, pictureFile);
    const QString reason = writePng(picture.snapshot(), path);
    if (reason.isEmpty()) {
        preferences.setSaveFolder(QFileInfo(path).absolutePath());
        return true;
    }
    showFileMessage(window, "saveFailedMessage", QMessageBox::Warning,
                    QStringLiteral("Save Picture"),
                    QStringLiteral("The picture could not be saved to “%1”.")
                        .arg(QDir::toNativeSeparators(path)),
                    reason);
    return false;
}

void PictureActions::copy() {
    QGuiApplication::clipboard()->setImage(picture.snapshot());
}
