#pragma once

#include <QDialog>
#include <memory>

class TTarnisol;
namespace Ui {
class TOKBottomDlg;
}

// "Очистка": the list editor's clear dialog. It stays on top without
// blocking the editor, and clears the editor's grid, never the sheet.
class TOKBottomDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TOKBottomDlg(TTarnisol &mainWindow);
    ~TOKBottomDlg() override;

public slots:
    void OKBtn2Click();    // "Очистить все"
    void OKBtnClick();     // "Очистить список"
    void CancelBtnClick(); // "Отмена"; Esc and the close box do the same

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TOKBottomDlg> ui;
    TTarnisol &m_main;
    bool m_shownBefore = false;
};
