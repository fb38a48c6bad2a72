#ifndef REPORTANSWER_H
#define REPORTANSWER_H

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

// Answers the error report as a user would: waits for the box, prints its
// title, message and choices on standard output, then presses `choice`.
inline void answerReport(QMessageBox::StandardButton choice)
{
    auto *watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, choice] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const bool okAndCancel =
            box->standardButtons() == (QMessageBox::Ok | QMessageBox::Cancel);
        std::printf("report: %s | %s | %s\n", qUtf8Printable(box->windowTitle()),
                    qUtf8Printable(box->text()), okAndCancel ? "OK/Cancel" : "other buttons");
        std::fflush(stdout);
        watch->deleteLater();
        box->button(choice)->click();
    });
    watch->start(20);
}

#endif // REPORTANSWER_H
