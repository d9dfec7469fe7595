#pragma once

#include "fileassociation.h"
#include "registrystore.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class Tparametr;
}
class TTarnisol;

// "Параметры": the template document that the program loads at start and on
// "Новый", and the association of ".tnl" documents with the program. Shown
// with the main window disabled; every way out enables it again.
class Tparametr : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize OuterSize{380, 260};

    explicit Tparametr(TTarnisol &mainWindow, RegistryStore store = RegistryStore());
    ~Tparametr() override;

    // What "Обзор" asks the user: the chosen file's full path, empty on cancel.
    // Tests put their own answer here.
    using FileChooser = std::function<QString(QWidget *parent, const QString &filter)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void okClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose();
    // Back to the main window: it is enabled and takes the focus.
    void leave();
    // Runs one step of a handler; an error is shown over this window and the
    // rest of the handler does not run.
    bool attempt(const std::function<void()> &step);

    std::unique_ptr<Ui::Tparametr> ui;
    TTarnisol &m_main;
    RegistryStore m_store;
    FileAssociation m_association;
    FileChooser m_chooseFile;
};
