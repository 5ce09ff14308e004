#pragma once

#include "record/recorder/file_formats.h"

#include <QMessageBox>
#include <QString>
#include <functional>
#include <span>

class WalkSession;
class QFileDialog;
class QWidget;

// What the program saves through the standard dialog: a picture or an animation, in one of its
// formats, the first one unless another is chosen.
struct SaveKind {
    const char* dialogName; // object name of the dialog
    std::span<const FileFormatName> formats;
};

// The window that dialogs and messages belong to: the window's full-screen view while it is
// shown, else the window itself.
QWidget* dialogParent(QWidget& window);
// Opens the window-modal save dialog with the title, in the folder last saved in, else in
// Pictures, else at home, proposing morvane-yyyyMMdd-hhmmss with the first type's extension.
// Once the dialog has closed on a file, chosen runs with its path, given the extension of the
// format chosen unless it has one of the kind's, in the receiver's life; the dialog deletes
// itself.
void askForFile(QWidget& window, const WalkSession& session, const SaveKind& kind,
                const QString& title, QObject& receiver,
                std::function<void(const QString&)> chosen);
// Shows a window-modal message that names the file and gives the reason.
void showFileMessage(QWidget& window, const char* objectName, QMessageBox::Icon icon,
                     const QString& title, const QString& text, const QString& reason);
