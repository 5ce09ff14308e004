#pragma once

#include <QObject>

class QWidget;
class WalkSession;

// Saving the picture as a PNG file through the standard save dialog, and copying it to the
// clipboard. Neither holds up the walk: the dialog and any message are window-modal and leave
// the event loop running.
class PictureActions final : public QObject {
    Q_OBJECT

public:
    // The session and the window outlive the actions.
    PictureActions(WalkSession& session, QWidget& window);

    // Opens the save dialog in the folder last saved in, else the user's Pictures folder, with a
    // name from the current time.
    void savePicture();
    // Writes the picture as it stands now and keeps its folder for the next save; a failure is
    // shown in a message box naming the file. Returns whether the file was written.
    bool saveTo(const QString& path);
    // Puts the picture on the clipboard.
    void copyPicture();

private:
    WalkSession& session;
    QWidget& window;
};
