/*
 * Saves the session's picture to a file the user picks, or copies it to the clipboard. savePicture
 * only asks for the path; saveTo is the callback that writes the file, so the picture saved is the
 * one on the raster when the path comes back.
 */
#include "window/picture_actions.h"

#include "record/picture_file.h"
#include "session/walk_session.h"
#include "window/save_dialogs.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

constexpr SaveKind pictureFile{"savePictureDialog", pictureFormats};

} // namespace

PictureActions::PictureActions(WalkSession& session, QWidget& window)
    : QObject(&window)
    , session(session)
    , window(window) {}

void PictureActions::savePicture() {
    askForFile(window, session, pictureFile, tr("Save Picture"), *this,
               [this](const QString& path) { saveTo(path); });
}

bool PictureActions::saveTo(const QString& path) {
    const QString reason = writePng(pictureOf(session.raster()), path);
    // An empty reason means success. The folder is kept only then, so a failed save does not
    // change where the next one starts.
    if (reason.isEmpty()) {
        session.setSaveFolder(QFileInfo(path).absolutePath());
        return true;
    }
    showFileMessage(window, "saveFailedMessage", QMessageBox::Warning,
                    QStringLiteral("Save Picture"),
                    QStringLiteral("The picture could not be saved to “%1”.")
                        .arg(QDir::toNativeSeparators(path)),
                    reason);
    return false;
}

void PictureActions::copyPicture() {
    QGuiApplication::clipboard()->setImage(pictureOf(session.raster()));
}
