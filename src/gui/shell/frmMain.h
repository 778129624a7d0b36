#pragma once

#include "StartRoutine.h"
#include "core/book/BookSearch.h"
#include "gui/book/QuestionCommands.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class InstanceGuard;
class QFrame;
class QThread;
class QTimer;
class SpellChecker;
class cBook;
class ctlBackground;
class ctlButtonBar;
class ctlEdit;
class ctlFoto;

// The user's workplace: the open book, the question on screen with its
// answer and photo, and every command of the program.
class frmMain : public QWidget
{
    Q_OBJECT
public:
    // The commands whose windows belong to other parts of the program. An
    // empty one does nothing beyond what the main window does around it.
    struct Commands {
        // Lets the user pick and store a question photo; true with the
        // stored photo's bare file name.
        std::function<bool(QWidget *owner, QString &sImageFile)> selectImage;
        // The cover editor; its result (1 OK: the book changed).
        std::function<int(QWidget *owner, cBook &book)> editCover;
        std::function<void(frmMain &main)> showPreview;
        std::function<void(frmMain &main)> orderBook;
        std::function<void(QWidget *owner)> showHelp;
        // The book as a PDF file where the user chooses.
        std::function<void(frmMain &main)> savePdf;
        // The book folder as one archive where the user chooses.
        std::function<void(frmMain &main)> backupBook;
        // An archive the user chooses restored as a new book; true with its
        // folder, which the caller opens. Also offered by the choose-book dialog.
        std::function<bool(QWidget *owner, QString &folder)> openBackup;
        // The list of earlier versions; a chosen one replaces the book file
        // and the window shows the book again.
        std::function<void(frmMain &main)> earlierVersion;
    };
    using Clock = std::function<QDateTime()>;

    // Button indexes of the commands.
    enum Command { CmdNext, CmdPrevious, CmdList, CmdPhoto, CmdCover, CmdPreview, CmdOrder, CmdNewBook, CmdChangeBook, CmdHelp, CmdClose };
    // Commands of the command menu and keys only, without a button.
    enum MenuCommand { CmdInsertQuestion = 20, CmdChangeQuestion, CmdRemoveQuestion, CmdNewChapter, CmdSearch };
    // Entries of the command menu that are no button's command.
    enum MenuAction { MenuSpellCheck = 200, MenuZoomIn, MenuZoomOut, MenuZoomReset };

    // The windows of the start: the book dialogs, the welcome window and this
    // window, loaded with the given commands.
    static StartRoutine::Windows startWindows(const Commands &commands);

    // guard: the instance lock, listened on from Load to Unload and released
    // at the end; may be nullptr (tests).
    explicit frmMain(InstanceGuard *guard = nullptr, const Commands &commands = Commands(), QWidget *parent = nullptr);
    ~frmMain() override;

    // The load handler: instance mark, icon, rectangle, the book of BookPath.
    void Load();
    // The clock of the auto-save; tests pass their own.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    void LoadBook(bool restore);
    void ShowContent();
    // Goes to the question of that number (1-based), as the question list
    // does; other numbers change nothing.
    void ShowQuestion(int index);
    // False when a save was due and failed (message 105 was shown).
    bool SaveAnswer(bool force);
    // The session ends or the program is told to stop: what closing the
    // window stores (the answer, then the remembered places), without any
    // message or question, and the instance is released. Once; a closed
    // window does nothing.
    void endWithoutDialogs();
    void UpdateButtons();
    void UpdateStatus();
    // A command by its button index, as the button bar, the keys, the
    // command menu and the photo frame run it: never inside another.
    void runCommand(int index);
    void ShowCommandMenu();
    void autoSaveTick();
    void ActivateMainWindow();

    // The spell check of the answer. The dictionary is read on a worker
    // thread once the window is on the screen (or when the user turns the
    // check on), so the start does not wait for it.
    enum class SpellState { NotLoaded, Loading, Ready, Missing };
    bool spellCheckOn() const { return m_spellOn; }
    void setSpellCheckOn(bool on);
    SpellState spellState() const { return m_spellState; }
    // Where the dictionaries are looked for; tests point elsewhere.
    void setDictionaryFolders(const QStringList &folders) { m_dictionaryFolders = folders; }

    bool BookIsOpen() const { return m_bookIsOpen; }
    int CurrentIndex() const { return m_currentIndex; }
    cBook *CurrentBook() const { return m_book.get(); }
    QDateTime NextAutoSave() const { return m_nextAutoSave; }
    ctlButtonBar *ButtonBar() const { return m_buttonBar; }
    ctlEdit *Editor() const { return m_editor; }
    ctlFoto *Foto() const { return m_foto; }
    ctlBackground *Background() const { return m_background; }
    QTimer *AutoSaveTimer() const { return m_autoSaveTimer; }

    static constexpr int MinWidth = 750;
    static constexpr int MinHeight = 630;

signals:
    // The dictionary was read, or found missing.
    void spellCheckLoaded();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void NextQuestion();
    void PreviousQuestion();
    void ShowQuestionList();
    void EditPhoto();
    void EditCover();
    void ShowPreview();
    void OrderBook();
    void NewBook();
    void ChangeBook();
    void Help();
    void Close();
    void OpenBackup();
    // Runs a command of the command menu that has no button: busy while it
    // runs, as every command is.
    void runMenuCommand(const std::function<void()> &command);
    void InsertOwnQuestion();
    void ChangeQuestion();
    void RemoveQuestion();
    void NewChapter();
    void Search();
    using QuestionCommand = QuestionCommands::Change (*)(QWidget *, cBook &, int, const QuestionCommands::SaveBook &);
    enum class ShowAfterChange { Selected, Same };
    // Runs a command that changes the questions: the answer on screen is
    // stored first, the book saved after, and the window follows.
    void changeQuestions(const QuestionCommand &command, ShowAfterChange show);
    // Writes the book at once after the questions changed; message 105 on failure.
    bool saveBook();
    bool commandEnabled(int command) const;
    bool Unload();
    bool storeAnswer(bool force);
    void rememberAndRelease();
    bool handleKey(int key, Qt::KeyboardModifiers modifiers = {});
    void startAutoSave();
    void fotoClicked();
    void retirePhoto(const QString &name);
    QString contentImage(int index) const;
    // The photo frame shows the picture of that name, or nothing when it is
    // not a bare file name inside the book folder.
    void showPicture(const QString &name);
    void startSpellLoad();
    void spellLoaded(std::shared_ptr<SpellChecker> checker);
    void runMenuAction(int action);

    InstanceGuard *m_guard = nullptr;
    Commands m_commands;
    Clock m_clock;
    std::unique_ptr<cBook> m_book;
    bool m_bookIsOpen = false;
    int m_currentIndex = 0;
    QDateTime m_nextAutoSave;

    ctlBackground *m_background = nullptr;
    std::array<QFrame *, 2> m_shadow{};
    ctlEdit *m_editor = nullptr;
    ctlFoto *m_foto = nullptr;
    ctlButtonBar *m_buttonBar = nullptr;
    QTimer *m_autoSaveTimer = nullptr;
    QTimer *m_endTimer = nullptr;
    bool m_unloaded = false;
    // The last search of this session, to go on from where it stopped.
    QString m_lastSearch;
    SearchHit m_lastHit;
    bool m_maximizedBeforeMinimize = false;

    bool m_spellOn = true;
    SpellState m_spellState = SpellState::NotLoaded;
    QStringList m_dictionaryFolders;
    QThread *m_spellThread = nullptr;
    bool m_shownOnce = false;
};
