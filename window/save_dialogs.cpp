#include "save_dialogs.h"

#include "preferences.h"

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
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow() && child->isFullScreen() && child->isVisible()) return child;
    return &window;
}

// The dialog has hidden itself by the time it signals finished, so a message shown then is not
// a child of a dialog on its way out, and comes up on top of the window.
void askForFile(QWidget& window, const Preferences& preferences, const SaveKind& kind,
                QObject& receiver, std::function<void(const QString&)> chosen) {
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
    QObject::connect(dialog, &QDialog::finished, &receiver,
                     [dialog, chosen = std::move(chosen)](int result) {
                         const QStringList files = dialog->selectedFiles();
                         if (result == QDialog::Accepted && !files.isEmpty())
                             chosen(files.constFirst());
                     });
    dialog->open();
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
