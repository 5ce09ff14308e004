#include "picture_actions.h"

#include "picture_file.h"
#include "preferences.h"
#include "surface_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>

namespace {

QString startFolder(const Preferences& preferences) {
    const QString last = preferences.saveFolder();
    if (!last.isEmpty()) return last;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

QString proposedName() {
    return QStringLiteral("morvane-%1.png")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")));
}

} // namespace

PictureActions::PictureActions(SurfaceView& picture, QWidget& window, Preferences& preferences)
    : QObject(&window)
    , picture(picture)
    , window(window)
    , preferences(preferences) {}

QWidget* PictureActions::dialogParent() const {
    QWidget* active = QApplication::activeWindow();
    return active ? active : &window;
}

void PictureActions::save() {
    auto* dialog = new QFileDialog(dialogParent(), QStringLiteral("Save Picture"),
                                   startFolder(preferences),
                                   QStringLiteral("PNG images (*.png)"));
    dialog->setObjectName(QStringLiteral("savePictureDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->selectFile(proposedName());
    connect(dialog, &QFileDialog::fileSelected, this, &PictureActions::saveTo);
    dialog->open();
}

bool PictureActions::saveTo(const QString& chosen) {
    const QString path = withPngExtension(chosen);
    const QString reason = writePng(picture.snapshot(), path);
    if (reason.isEmpty()) {
        preferences.setSaveFolder(QFileInfo(path).absolutePath());
        return true;
    }
    auto* message = new QMessageBox(QMessageBox::Warning, QStringLiteral("Save Picture"),
                                    QStringLiteral("The picture could not be saved to “%1”.")
                                        .arg(QDir::toNativeSeparators(path)),
                                    QMessageBox::Ok, dialogParent());
    message->setObjectName(QStringLiteral("saveFailedMessage"));
    message->setInformativeText(reason);
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->open();
    return false;
}

void PictureActions::copy() {
    QGuiApplication::clipboard()->setImage(picture.snapshot());
}
