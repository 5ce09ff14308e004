#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

class Preferences;
class QFileDialog;
class QWidget;

// What the program saves through the standard dialog: a picture or an animation.
struct SaveKind {
    const char* dialogName; // object name of the dialog
    const char* title;
    const char* filter;
    const char* extension; // without the dot
};

// The window that dialogs and messages belong to: the window's full-screen view while it is
// shown, else the window itself.
QWidget* dialogParent(QWidget& window);
// Opens the window-modal save dialog in the folder last saved in, else in Pictures, else at home,
// proposing morvane-yyyyMMdd-hhmmss with the kind's extension. Once the dialog has closed on a
// file, chosen runs with its path, in the receiver's life; the dialog deletes itself.
void askForFile(QWidget& window, const Preferences& preferences, const SaveKind& kind,
                QObject& receiver, std::function<void(const QString&)> chosen);
// The path with the kind's extension added when its file name has none.
QString withExtension(const QString& path, const SaveKind& kind);
// Shows a window-modal message that names the file and gives the reason.
void showFileMessage(QWidget& window, const char* objectName, QMessageBox::Icon icon,
                     const QString& title, const QString& text, const QString& reason);
