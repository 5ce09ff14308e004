#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>
#include <span>

class Preferences;
class QFileDialog;
class QWidget;

// A type of file the dialog offers: its filter and its extension, without the dot.
struct FileType {
    const char* filter;
    const char* extension;
};

// What the program saves through the standard dialog: a picture or an animation, in one of its
// types, the first one unless another is chosen.
struct SaveKind {
    const char* dialogName; // object name of the dialog
    std::span<const FileType> types;
};

// The window that dialogs and messages belong to: the window's full-screen view while it is
// shown, else the window itself.
QWidget* dialogParent(QWidget& window);
// Opens the window-modal save dialog with the title, in the folder last saved in, else in
// Pictures, else at home, proposing morvane-yyyyMMdd-hhmmss with the first type's extension.
// Once the dialog has closed on a file, chosen runs with its path, given the extension of the
// type chosen unless it has one of the kind's, in the receiver's life; the dialog deletes
// itself.
void askForFile(QWidget& window, const Preferences& preferences, const SaveKind& kind,
                const QString& title, QObject& receiver,
                std::function<void(const QString&)> chosen);
// The path as it is when it ends in one of the kind's extensions (in any case), else with the
// extension of the type given added.
QString withExtension(const QString& path, const SaveKind& kind, std::size_t type = 0);
// Shows a window-modal message that names the file and gives the reason.
void showFileMessage(QWidget& window, const char* objectName, QMessageBox::Icon icon,
                     const QString& title, const QString& text, const QString& reason);
