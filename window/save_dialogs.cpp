#include "window/save_dialogs.h"

#include "session/walk_session.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>

namespace {

QString startFolder(const WalkSession& session) {
    const QString last = session.saveFolder();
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

namespace {

// The dialog lists folders on a thread of Qt's own, and never fills in without one: on a machine
// that cannot make such a thread now, the reason, where the dialog would hang. Qt says why a
// thread could not start only on the terminal; the system refuses one for want of resources.
QString threadProblem() {
    std::atomic<bool> ran = false;
    const std::unique_ptr<QThread> probe(QThread::create([&ran] { ran = true; }));
    probe->start();
    probe->wait();
    return ran ? QString() : qt_error_string(EAGAIN);
}

} // namespace

// The dialog has hidden itself by the time it signals finished, so a message shown then is not
// a child of a dialog on its way out, and comes up on top of the window.
void askForFile(QWidget& window, const WalkSession& session, const SaveKind& kind,
                const QString& title, QObject& receiver,
                std::function<void(const QString&)> chosen) {
    if (const QString why = threadProblem(); !why.isEmpty())
        return showFileMessage(window, "fileDialogMessage", QMessageBox::Warning, title,
                               QStringLiteral("The file dialog could not be opened."), why);
    QStringList filters;
    for (const FileFormatName& format : kind.formats)
        filters << QString::fromUtf8(format.filter);
    auto* dialog = new QFileDialog(dialogParent(window), title, startFolder(session));
    dialog->setObjectName(QString::fromLatin1(kind.dialogName));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters(filters);
    const auto typeChosen = [dialog, filters] {
        return static_cast<std::size_t>(
            std::max<qsizetype>(filters.indexOf(dialog->selectedNameFilter()), 0));
    };
    const auto suffixOf = [&kind](std::size_t format) {
        return QString::fromLatin1(kind.formats[format].extension);
    };
    dialog->setDefaultSuffix(suffixOf(0));
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, typeChosen, suffixOf] {
        dialog->setDefaultSuffix(suffixOf(typeChosen()));
    });
    dialog->selectFile(
        QStringLiteral("morvane-%1.%2")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")),
                 suffixOf(0)));
    QObject::connect(dialog, &QDialog::finished, &receiver,
                     [dialog, &kind, typeChosen, chosen = std::move(chosen)](int result) {
                         const QStringList files = dialog->selectedFiles();
                         if (result == QDialog::Accepted && !files.isEmpty())
                             chosen(QString::fromStdString(withExtension(
                                 files.constFirst().toStdString(), kind.formats, typeChosen())));
                     });
    dialog->open();
}

void showFileMessage(QWidget& window, const char* objectName, QMessageBox::Icon icon,
                     const QString& title, const QString& text, const QString& reason) {
    auto* message = new QMessageBox(icon, title, text, QMessageBox::Ok, dialogParent(window));
    message->setObjectName(QString::fromLatin1(objectName));
    message->setInformativeText(reason);
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->open();
}
