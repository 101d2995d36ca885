// The toolkit's floor: a window of the program's client size with the same
// components and a menu bar, and no logic of its own.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

struct BareWindow {
    QWidget window;
    QLineEdit* input = nullptr;
    QPlainTextEdit* transcript = nullptr;

    BareWindow() {
        window.setWindowTitle(QStringLiteral("Bare Qt window"));
        auto* bar = new QMenuBar(&window);
        QMenu* first = bar->addMenu(QStringLiteral("&Диалог"));
        first->addAction(QStringLiteral("&Новый диалог"));
        first->addAction(QStringLiteral("&Выход"));
        QMenu* second = bar->addMenu(QStringLiteral("&Справка"));
        second->addAction(QStringLiteral("&Справка..."));
        second->addAction(QStringLiteral("&О программе..."));
        const int menuHeight = bar->sizeHint().height();
        bar->setGeometry(0, 0, 514, menuHeight);
        auto* client = new QWidget(&window);
        client->setGeometry(0, menuHeight, 514, 304);
        input = new QLineEdit(client);
        input->setGeometry(0, 280, 449, 21);
        (new QPushButton(QStringLiteral("Сказать"), client))->setGeometry(456, 280, 57, 20);
        transcript = new QPlainTextEdit(client);
        transcript->setGeometry(0, 0, 513, 273);
        window.setFixedSize(514, 304 + menuHeight);
        window.move(250, 175);
    }
};
