#include "save_dialogs.h"

#include "preferences.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString startFolder(const Preferences& preferences) {
    const QString last = preferences.saveFolder();
    if (!last.isEmpty()) return last;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

} // namespace

QWidget* dialogParent(QWidget& window) {
    QWidget* active = QApplication::activeWindow();
    return active ? active : &window;
}

QFileDialog* openSaveDialog(QWidget& window, const Preferences& preferences, const SaveKind& kind) {
    auto* dialog = new QFileDialog(dialogParent(window), QString::fromUtf8(kind.title),
                                   startFolder(preferences), QString::fromUtf8(kind.filter));
    dialog->setObjectName(QString::fromLatin1(kind.dialogName));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QString::fromLatin1(kind.extension));
    dialog->selectFile(
        QStringLiteral("morvane-%1.%2")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")),
                 QString::fromLatin1(kind.extension)));
    dialog->open();
    return dialog;
}

QString withExtension(const QString& path, const SaveKind& kind) {
    return QFileInfo(path).suffix().isEmpty()
               ? path + QLatin1Char('.') + QString::fromLatin1(kind.extension)
               : path;
}

void showFileMessage(QWidget& window, const char* objectName, QMessageBox::Icon icon,
                     const QString& title, const QString& text, const QString& reason) {
    auto* message = new QMessageBox(icon, title, text, QMessageBox::Ok, dialogParent(window));
    message->setObjectName(QString::fromLatin1(objectName));
    message->setInformativeText(reason);
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->open();
}
