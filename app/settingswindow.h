#pragma once

#include "printing/paper.h"
#include "settings/fileassociation.h"
#include "settings/registrystore.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class SettingsWindow;
}
class Sheet;

// "Параметры": the template document that the program loads at start and on
// "Новый", whether text too large for its cell shrinks to fit the sheet's
// cells, the paper to print and export on, the association of ".tnl" documents with the program, and the
// interface language of the next start. Shown
// with the main window disabled; every way out enables it again.
class SettingsWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize OuterSize{380, 290};

    // What the window shows from the store, read once at the program's start
    // (a stored value that cannot be used is reported then, to `owner`); the
    // stored fit applies to the sheet from then on.
    struct Stored {
        QString templatePath;
        InterfaceLanguage language = InterfaceLanguage::System;
        PaperChoice paper = PaperChoice::Printer;
        bool fitText = true;
    };
    static Stored readStore(QWidget &owner, Sheet &sheet, const RegistryStore &store = RegistryStore());

    // The window, made when it is first wanted, shows `stored`; "ОК" applies
    // the fit to `sheet` again.
    SettingsWindow(QWidget &owner, Sheet &sheet, const Stored &stored, RegistryStore store = RegistryStore());
    ~SettingsWindow() override;

    // What "Обзор" asks the user: the chosen file's full path, empty on cancel.
    // Tests put their own answer here.
    using FileChooser = std::function<QString(QWidget *parent, const QString &filter)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }

public slots:
    void registerProgram();
    void unregisterProgram();
    void cancel();
    void chooseTemplate();
    void useBuiltInTemplate();
    void useTemplateFile();
    void accept();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showStored(const Stored &stored);
    void placeCentred();
    void enableRegistration();
    void returnToMainWindow();
    // Back to the main window: it is enabled and takes the focus.
    void leave();

    std::unique_ptr<Ui::SettingsWindow> ui;
    QWidget &m_owner;
    Sheet &m_sheet;
    RegistryStore m_store;
    FileAssociation m_association;
    FileChooser m_chooseFile;
    InterfaceLanguage m_storedLanguage = InterfaceLanguage::System;
};
