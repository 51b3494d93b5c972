<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About %1</source>
        <translation>О программе %1</translation>
    </message>
    <message>
        <source>%1 uses &lt;a href=aboutqt&gt;Qt library&lt;/a&gt; under GNU LGPL 3.</source>
        <translation>%1 использует &lt;a href=aboutqt&gt;библиотеку Qt&lt;/a&gt; на условиях GNU LGPL 3.</translation>
    </message>
    <message>
        <source>&lt;a href=eula&gt;End-user license agreement&lt;/a&gt; used by %1.</source>
        <translation>&lt;a href=eula&gt;Лицензионное соглашение&lt;/a&gt; %1.</translation>
    </message>
    <message>
        <source>%1 web-site &lt;a href=%2&gt;%3&lt;/a&gt;.</source>
        <translation>Сайт %1: &lt;a href=%2&gt;%3&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Donate</source>
        <translation>Поддержать проект</translation>
    </message>
    <message>
        <source>Update to %1 is available! &lt;a href=&quot;%2&quot;&gt;Download...&lt;/a&gt;</source>
        <translation>Вышла версия %1! &lt;a href=&quot;%2&quot;&gt;Скачать...&lt;/a&gt;</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About Qt Library</source>
        <translation>О библиотеке Qt</translation>
    </message>
    <message>
        <source>Unable to read a license file. Please, report this issue.</source>
        <translation>Не удалось прочитать файл лицензионного соглашения. Пожалуйста, сообщите нам об этой ошибке.</translation>
    </message>
</context>
<context>
    <name>ActionsHelper</name>
    <message>
        <source>New</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Toggle view</source>
        <translation>Сменить вид</translation>
    </message>
    <message>
        <source>Cleanup</source>
        <translation>Прибрать</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
</context>
<context>
    <name>CalendarImporter</name>
    <message>
        <source>Import iCalendar file</source>
        <translation>Импорт файла iCalendar</translation>
    </message>
    <message>
        <source>iCalendar files (*.ics *.ical);;All files (*)</source>
        <translation>Файлы iCalendar (*.ics *.ical);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Nothing was imported.</source>
        <translation>Ничего не импортировано.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read.</source>
        <translation>Файл «%1» не удаётся прочитать.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not an iCalendar file.</source>
        <translation>Файл «%1» — не файл iCalendar.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is incomplete: it ends in the middle of a calendar.</source>
        <translation>Файл «%1» неполон: он обрывается посреди календаря.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is too large to import (more than %2 MB).</source>
        <translation>Файл «%1» слишком велик для импорта (больше %2 МБ).</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; holds no tasks.</source>
        <translation>В файле «%1» нет задач.</translation>
    </message>
    <message>
        <source>1 task imported into &quot;%1&quot;.</source>
        <translation>В «%1» импортирована 1 задача.</translation>
    </message>
    <message numerus="yes">
        <source>%n tasks imported into &quot;%1&quot;.</source>
        <translation>
            <numerusform>В «%1» импортирована %n задача.</numerusform>
            <numerusform>В «%1» импортированы %n задачи.</numerusform>
            <numerusform>В «%1» импортировано %n задач.</numerusform>
        </translation>
    </message>
    <message>
        <source>1 task of the file was there already.</source>
        <translation>1 задача из файла уже была здесь.</translation>
    </message>
    <message numerus="yes">
        <source>%n tasks of the file were there already.</source>
        <translation>
            <numerusform>%n задача из файла уже была здесь.</numerusform>
            <numerusform>%n задачи из файла уже были здесь.</numerusform>
            <numerusform>%n задач из файла уже были здесь.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CalendarPopup</name>
    <message>
        <source>Calendar</source>
        <translation>Календарь</translation>
    </message>
</context>
<context>
    <name>CommandArguments</name>
    <message>
        <source>Argument %1 is not valid UTF-8 text.</source>
        <translation>Аргумент %1 не является текстом в UTF-8.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; takes no arguments.</source>
        <translation>Команда «%1» не принимает аргументов.</translation>
    </message>
    <message>
        <source>Unknown command &quot;%1&quot;.</source>
        <translation>Неизвестная команда «%1».</translation>
    </message>
    <message>
        <source>The option %1 needs a value.</source>
        <translation>Параметру %1 нужно значение.</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot; for &quot;%2&quot;.</source>
        <translation>Неизвестный параметр «%1» для «%2».</translation>
    </message>
    <message>
        <source>&quot;done&quot; takes one task id.</source>
        <translation>Команде «done» нужен один идентификатор задачи.</translation>
    </message>
    <message>
        <source>&quot;list&quot; takes no text: &quot;%1&quot;.</source>
        <translation>Команда «list» не принимает текста: «%1».</translation>
    </message>
    <message>
        <source>&quot;account&quot; takes &quot;add URL --user NAME&quot;.</source>
        <translation>Команда «account» принимает «add АДРЕС --user ИМЯ».</translation>
    </message>
    <message>
        <source>&quot;account add&quot; takes one server address.</source>
        <translation>Команда «account add» принимает один адрес сервера.</translation>
    </message>
    <message>
        <source>&quot;account add&quot; needs --user NAME.</source>
        <translation>Команде «account add» нужен параметр --user ИМЯ.</translation>
    </message>
    <message>
        <source>Usage: ordivo [COMMAND]

Without a command the program starts, or brings its window forward.

Commands:
  add [--group NAME] [--due WHEN] TEXT...
                   add a task and print its id; dates, times and repetitions
                   in TEXT (&quot;tomorrow 9am&quot;, &quot;every monday&quot;) are taken out of it
  list [--group NAME] [--today] [--json]
                   list the open tasks: id, due date, name and groups;
                   --today only those due today or overdue, --json one object a line
  done ID          tick a task off; the beginning of its id is enough
  show             bring the window forward
  quick-add        open the small window that adds a task to the Inbox
  account add URL --user NAME
                   sync with the CalDAV server at URL: reads the password (one
                   line) from standard input, keeps it in the secret service,
                   links the Inbox and the groups with task lists of the same
                   names (made when missing) and prints the links
  sync             sync once now; the reason goes to standard error when it
                   fails. Without a secret service, and with no program
                   running, the password is read from standard input when
                   that is not a terminal

Options:
  -h, --help       show this text
  --version        show the version

Exit status: 0 when the command succeeded, 1 when it failed, 2 for a usage error.
</source>
        <translation>Использование: ordivo [КОМАНДА]

Без команды программа запускается или выводит своё окно вперёд.

Команды:
  add [--group ГРУППА] [--due КОГДА] ТЕКСТ...
                   добавить задачу и вывести её идентификатор; даты, время и повторы
                   в ТЕКСТЕ («завтра в 9:00», «каждый понедельник») берутся из него
  list [--group ГРУППА] [--today] [--json]
                   список открытых задач: идентификатор, срок, название и группы;
                   --today только на сегодня и просроченные, --json по объекту в строке
  done ИД          отметить задачу выполненной; достаточно начала идентификатора
  show             вывести окно вперёд
  quick-add        открыть маленькое окно, которое добавляет задачу в Inbox
  account add АДРЕС --user ИМЯ
                   синхронизировать с сервером CalDAV по АДРЕСУ: читает пароль
                   (одну строку) со стандартного ввода, хранит его в службе
                   секретов, связывает «Входящие» и группы со списками задач
                   тех же названий (создаёт недостающие) и выводит связи
  sync             синхронизировать сейчас один раз; при неудаче причина
                   выводится в стандартный поток ошибок. Без службы секретов
                   и без запущенной программы пароль читается со стандартного
                   ввода, если это не терминал

Параметры:
  -h, --help       показать этот текст
  --version        показать версию

Код возврата: 0, если команда выполнена, 1, если она не удалась, 2 при ошибке в вызове.
</translation>
    </message>
</context>
<context>
    <name>CommandExecutor</name>
    <message>
        <source>&quot;%1&quot; holds no open tasks: use the Inbox or a group of your own.</source>
        <translation>В «%1» не бывает открытых задач: укажите Inbox или свою группу.</translation>
    </message>
    <message>
        <source>There is no group named &quot;%1&quot;.</source>
        <translation>Группы с названием «%1» нет.</translation>
    </message>
    <message numerus="yes">
        <source>%n groups are named &quot;%1&quot;; rename one of them.</source>
        <translation>
            <numerusform>%n группа называется «%1»; переименуйте одну из них.</numerusform>
            <numerusform>%n группы называются «%1»; переименуйте одну из них.</numerusform>
            <numerusform>%n групп называются «%1»; переименуйте одну из них.</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date or time (try &quot;tomorrow 9:00&quot; or &quot;2027-05-05&quot;).</source>
        <translation>«%1» — не дата и не время (например, «завтра в 9:00» или «2027-05-05»).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a task&apos;s id.</source>
        <translation>«%1» — не идентификатор задачи.</translation>
    </message>
    <message>
        <source>No open task has an id beginning with &quot;%1&quot;.</source>
        <translation>Нет открытой задачи, идентификатор которой начинается с «%1».</translation>
    </message>
    <message numerus="yes">
        <source>%n open tasks have ids beginning with &quot;%1&quot;; give more of the id.</source>
        <translation>
            <numerusform>Идентификатор %n открытой задачи начинается с «%1»; укажите идентификатор подробнее.</numerusform>
            <numerusform>Идентификаторы %n открытых задач начинаются с «%1»; укажите идентификатор подробнее.</numerusform>
            <numerusform>Идентификаторы %n открытых задач начинаются с «%1»; укажите идентификатор подробнее.</numerusform>
        </translation>
    </message>
    <message>
        <source>The program did not understand the command.</source>
        <translation>Программа не поняла команду.</translation>
    </message>
</context>
<context>
    <name>CommandLineTool</name>
    <message>
        <source>Try &quot;ordivo --help&quot;.</source>
        <translation>Справка: «ordivo --help».</translation>
    </message>
    <message>
        <source>The command is too long to hand to the running program.</source>
        <translation>Команда слишком длинная, чтобы передать её запущенной программе.</translation>
    </message>
    <message>
        <source>The running program is an older version that takes no commands; quit it and try again.</source>
        <translation>Запущенная программа — старая версия, которая не принимает команд; закройте её и повторите.</translation>
    </message>
    <message>
        <source>The running program gave an answer that cannot be read.</source>
        <translation>Запущенная программа дала ответ, который не удаётся прочитать.</translation>
    </message>
    <message>
        <source>Another instance holds the data folder but does not answer; nothing was changed.</source>
        <translation>Папку данных занимает другой экземпляр программы, но он не отвечает; ничего не изменено.</translation>
    </message>
    <message>
        <source>Password: </source>
        <translation>Пароль: </translation>
    </message>
    <message>
        <source>No password came on standard input.</source>
        <translation>Со стандартного ввода не пришёл пароль.</translation>
    </message>
</context>
<context>
    <name>CommandRequest</name>
    <message>
        <source>The task&apos;s text is empty.</source>
        <translation>Текст задачи пуст.</translation>
    </message>
    <message>
        <source>The task&apos;s text is %1 characters long; a task&apos;s name takes at most %2.</source>
        <translation>Текст задачи длиной %1 символов; название задачи вмещает не больше %2.</translation>
    </message>
    <message>
        <source>The group&apos;s name is too long.</source>
        <translation>Название группы слишком длинное.</translation>
    </message>
    <message>
        <source>The due date is too long.</source>
        <translation>Срок слишком длинный.</translation>
    </message>
    <message>
        <source>The task&apos;s id is empty.</source>
        <translation>Идентификатор задачи пуст.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a task&apos;s id.</source>
        <translation>«%1» — не идентификатор задачи.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a server address (https://...).</source>
        <translation>«%1» — не адрес сервера (https://...).</translation>
    </message>
    <message>
        <source>The user name is empty.</source>
        <translation>Имя пользователя пустое.</translation>
    </message>
    <message>
        <source>The account&apos;s address, user name or password is too long.</source>
        <translation>Адрес, имя пользователя или пароль учётной записи слишком длинные.</translation>
    </message>
</context>
<context>
    <name>CommandService</name>
    <message>
        <source>The program did not understand the command.</source>
        <translation>Программа не поняла команду.</translation>
    </message>
    <message>
        <source>The program has no task database open.</source>
        <translation>У программы не открыта база задач.</translation>
    </message>
</context>
<context>
    <name>DateWidget</name>
    <message>
        <source>Due date</source>
        <translation>Срок</translation>
    </message>
    <message>
        <source>Not a date. Type it as %1 or %2.</source>
        <translation>Это не дата. Введите её в виде %1 или %2.</translation>
    </message>
</context>
<context>
    <name>DirectCommand</name>
    <message>
        <source>The task database %1 was written by a newer version; it is left as it is.</source>
        <translation>База задач %1 записана более новой версией; она оставлена как есть.</translation>
    </message>
    <message>
        <source>The task database %1 cannot be read; it is left as it is.</source>
        <translation>Базу задач %1 не удаётся прочитать; она оставлена как есть.</translation>
    </message>
    <message>
        <source>The task database %1 could not be written.</source>
        <translation>Базу задач %1 не удалось записать.</translation>
    </message>
</context>
<context>
    <name>DueView</name>
    <message>
        <source>Today</source>
        <translation>Сегодня</translation>
    </message>
    <message>
        <source>Upcoming</source>
        <translation>Скоро</translation>
    </message>
    <message>
        <source>Nothing is due today. Tasks due today or overdue, from every group, show here.</source>
        <translation>На сегодня ничего нет. Здесь собираются задачи из всех групп со сроком сегодня или уже просроченные.</translation>
    </message>
    <message>
        <source>Nothing is due in the next seven days. Tasks due then, from every group, show here by day.</source>
        <translation>На ближайшие семь дней ничего нет. Здесь по дням собираются задачи из всех групп со сроком в эти дни.</translation>
    </message>
</context>
<context>
    <name>EditGroupDialog</name>
    <message>
        <source>New group</source>
        <translation>Новая группа</translation>
    </message>
    <message>
        <source>Group properties</source>
        <translation>Свойства группы</translation>
    </message>
    <message>
        <source>&lt;strong&gt;Icon selection&lt;/strong&gt;</source>
        <translation>&lt;strong&gt;Значок&lt;/strong&gt;</translation>
    </message>
    <message>
        <source>&lt;strong&gt;Group name&lt;/strong&gt;</source>
        <translation>&lt;strong&gt;Название группы&lt;/strong&gt;</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Ok, now we all know that you&apos;re funny! Wanna play a real game?</source>
        <translation>Ладно, все уже поняли, что вы шутник! Может, поиграем всерьёз?</translation>
    </message>
    <message>
        <source>Please enter a group name to continue...</source>
        <translation>Чтобы продолжить, введите название группы...</translation>
    </message>
</context>
<context>
    <name>EulaDialog</name>
    <message>
        <source>%1 License Agreement</source>
        <translation>Лицензионное соглашение %1</translation>
    </message>
    <message>
        <source>Scroll down to read the rest of the license agreement.</source>
        <translation>Прокрутите текст вниз, чтобы прочитать соглашение до конца.</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Принять</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Отклонить</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ExportDialog</name>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>&lt;strong&gt;Select the groups you want to export&lt;/strong&gt;</source>
        <translation>&lt;strong&gt;Выберите группы для экспорта&lt;/strong&gt;</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>Select none</source>
        <translation>Снять все</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Export to</source>
        <translation>Экспорт в файл</translation>
    </message>
    <message>
        <source>Failed to open file &quot;%1&quot; for writing.</source>
        <translation>Не удалось открыть файл «%1» для записи.</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Формат:</translation>
    </message>
    <message>
        <source>Plain text</source>
        <translation>Простой текст</translation>
    </message>
    <message>
        <source>iCalendar (for calendar and task programs)</source>
        <translation>iCalendar (для программ календарей и задач)</translation>
    </message>
    <message>
        <source>iCalendar files (*.ics)</source>
        <translation>Файлы iCalendar (*.ics)</translation>
    </message>
</context>
<context>
    <name>FocusGroupListWidget</name>
    <message>
        <source>Once your tasks leave the trash group you can&apos;t get them back. Continue?</source>
        <translation>Задачи, удалённые из корзины, восстановить уже не получится. Продолжить?</translation>
    </message>
    <message>
        <source>Empty %1</source>
        <translation>Очистить «%1»</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Add group</source>
        <translation>Добавить группу</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Экспорт...</translation>
    </message>
    <message>
        <source>Remove the group &quot;%1&quot;? Its tasks go to the Trash.</source>
        <translation>Удалить группу «%1»? Её задачи попадут в корзину.</translation>
    </message>
    <message>
        <source>Show Today and Upcoming</source>
        <translation>Показывать «Сегодня» и «Скоро»</translation>
    </message>
    <message>
        <source>Import iCalendar...</source>
        <translation>Импорт iCalendar...</translation>
    </message>
</context>
<context>
    <name>GroupChooser</name>
    <message>
        <source>Move to group</source>
        <translation>Перенести в группу</translation>
    </message>
    <message>
        <source>Group name</source>
        <translation>Название группы</translation>
    </message>
</context>
<context>
    <name>GroupEntryAccessible</name>
    <message numerus="yes">
        <source>%n overdue</source>
        <translation>
            <numerusform>%n просрочена</numerusform>
            <numerusform>%n просрочены</numerusform>
            <numerusform>%n просрочено</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n due soon</source>
        <translation>
            <numerusform>%n скоро</numerusform>
            <numerusform>%n скоро</numerusform>
            <numerusform>%n скоро</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n later</source>
        <translation>
            <numerusform>%n позже</numerusform>
            <numerusform>%n позже</numerusform>
            <numerusform>%n позже</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GroupHintWidget</name>
    <message>
        <source>&lt;html&gt;&lt;head&gt;&lt;style&gt;a { color: #1b75bb; text-decoration: none; } &lt;/style&gt;&lt;/head&gt;&lt;body&gt;This is Inbox, a default group to hold all new incoming tasks.&lt;br&gt;Looks like it&apos;s empty right now. Lets have some fun, &lt;a href=inboxheadstart&gt;click here&lt;/a&gt; to fill it up with some predefined tasks.&lt;br&gt;&lt;br&gt;Use &quot;Add group&quot; from the context menu on the group panel to add another group.&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head&gt;&lt;style&gt;a { color: #1b75bb; text-decoration: none; } &lt;/style&gt;&lt;/head&gt;&lt;body&gt;Это «Входящие» — группа, куда попадают все новые задачи.&lt;br&gt;Похоже, сейчас она пуста. Давайте развлечёмся: &lt;a href=inboxheadstart&gt;нажмите сюда&lt;/a&gt;, и в ней появятся несколько готовых задач.&lt;br&gt;&lt;br&gt;Другие группы добавляются командой «Добавить группу» из контекстного меню панели групп.&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Trash group holds all the tasks that you have ever deleted.&lt;br&gt;You can restore deleted tasks by dragging them back to one of the existing groups.&lt;br&gt;&lt;br&gt;If you delete a task from Trash - it&apos;s gone...</source>
        <translation>В корзине лежат все задачи, которые вы когда-либо удаляли.&lt;br&gt;Чтобы восстановить задачу, перетащите её обратно в одну из групп.&lt;br&gt;&lt;br&gt;Задача, удалённая из корзины, исчезает навсегда...</translation>
    </message>
    <message>
        <source>This group holds all the tasks that were completed by you and logged.</source>
        <translation>В этой группе собраны все задачи, которые вы выполнили.</translation>
    </message>
    <message>
        <source>This is your custom group.&lt;br&gt;&lt;br&gt;Add more groups to focus on similar tasks</source>
        <translation>Это ваша собственная группа.&lt;br&gt;&lt;br&gt;Добавляйте ещё группы, чтобы сосредоточиться на похожих задачах</translation>
    </message>
</context>
<context>
    <name>GroupNames</name>
    <message>
        <source>Inbox</source>
        <translation>Входящие</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Выполненные</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Корзина</translation>
    </message>
</context>
<context>
    <name>GroupPanelAccessible</name>
    <message>
        <source>Groups</source>
        <translation>Группы</translation>
    </message>
</context>
<context>
    <name>IconsHelper</name>
    <message>
        <source>Starred</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>Blue Star</source>
        <translation>Синяя звезда</translation>
    </message>
    <message>
        <source>Green Star</source>
        <translation>Зелёная звезда</translation>
    </message>
    <message>
        <source>Red Star</source>
        <translation>Красная звезда</translation>
    </message>
    <message>
        <source>Yellow Star</source>
        <translation>Жёлтая звезда</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Входящие</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Выполненные</translation>
    </message>
    <message>
        <source>To Check</source>
        <translation>Проверить</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Корзина</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Дом</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Интернет</translation>
    </message>
    <message>
        <source>Some Day</source>
        <translation>Когда-нибудь</translation>
    </message>
    <message>
        <source>Party Time</source>
        <translation>Праздник</translation>
    </message>
    <message>
        <source>Calls</source>
        <translation>Звонки</translation>
    </message>
    <message>
        <source>Money</source>
        <translation>Деньги</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Normal</source>
        <translation>Обычный</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Компактный</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Экспорт...</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>New task</source>
        <translation>Новая задача</translation>
    </message>
    <message>
        <source>Edit the current task</source>
        <translation>Изменить текущую задачу</translation>
    </message>
    <message>
        <source>Edit the current task; in search results, show it in its group</source>
        <translation>Изменить текущую задачу; в результатах поиска — показать её в её группе</translation>
    </message>
    <message>
        <source>End the editing; close the search</source>
        <translation>Закончить правку; закрыть поиск</translation>
    </message>
    <message>
        <source>Tick the selected tasks off, or back on</source>
        <translation>Отметить выбранные задачи выполненными или снять отметку</translation>
    </message>
    <message>
        <source>Move the selected tasks to the Trash</source>
        <translation>Переместить выбранные задачи в Корзину</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Select the task above or below; with Shift, add it to the selection</source>
        <translation>Выбрать задачу выше или ниже; с Shift — добавить её к выбранным</translation>
    </message>
    <message>
        <source>Select every task</source>
        <translation>Выбрать все задачи</translation>
    </message>
    <message>
        <source>Move the selected tasks up or down</source>
        <translation>Передвинуть выбранные задачи вверх или вниз</translation>
    </message>
    <message>
        <source>Move the selected tasks to a group; Shift+Return there adds them instead</source>
        <translation>Перенести выбранные задачи в группу; Shift+Return там добавит их, не перенося</translation>
    </message>
    <message>
        <source>%1 ... %2</source>
        <translation>%1 ... %2</translation>
    </message>
    <message>
        <source>Show the first to the ninth entry of the group panel</source>
        <translation>Показать с первой по девятую группу панели</translation>
    </message>
    <message>
        <source>Search all tasks</source>
        <translation>Искать во всех задачах</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Меню</translation>
    </message>
    <message>
        <source>This list of shortcuts</source>
        <translation>Этот список сочетаний клавиш</translation>
    </message>
    <message>
        <source>Take the last change back</source>
        <translation>Отменить последнее изменение</translation>
    </message>
    <message>
        <source>Make the change taken back again</source>
        <translation>Вернуть отменённое изменение</translation>
    </message>
    <message>
        <source>Sync...</source>
        <translation>Синхронизация...</translation>
    </message>
</context>
<context>
    <name>MyCalendar</name>
    <message>
        <source>Previous month</source>
        <translation>Предыдущий месяц</translation>
    </message>
    <message>
        <source>Reset to current date</source>
        <translation>Вернуться к сегодняшней дате</translation>
    </message>
    <message>
        <source>Next month</source>
        <translation>Следующий месяц</translation>
    </message>
</context>
<context>
    <name>PasswordPrompt</name>
    <message>
        <source>Sync password</source>
        <translation>Пароль синхронизации</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 на %2</translation>
    </message>
    <message>
        <source>No secret service keeps passwords on this desktop, so %1 asks for the password of %2 at each start and keeps it in memory only.</source>
        <translation>На этом рабочем столе нет службы, хранящей пароли, поэтому %1 спрашивает пароль %2 при каждом запуске и держит его только в памяти.</translation>
    </message>
    <message>
        <source>The secret service has no password for %1.</source>
        <translation>В хранилище паролей нет пароля %1.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Donate</source>
        <translation>Поддержать проект</translation>
    </message>
    <message>
        <source>&lt;p&gt;If you fell like you are ready to support Vornu, please do!&lt;br/&gt;&lt;br/&gt;&lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;Если вы готовы поддержать Vornu, мы будем очень рады!&lt;br/&gt;&lt;br/&gt;&lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>&lt;p&gt;The task database was created with a newer version of %1 application.&lt;/p&gt;&lt;p&gt;Please visit &lt;a href=&quot;%2&quot;&gt;%3&lt;/a&gt; to upgrade your installation.&lt;/p&gt;</source>
        <translation>&lt;p&gt;База задач создана более новой версией программы %1.&lt;/p&gt;&lt;p&gt;Чтобы обновить программу, зайдите на &lt;a href=&quot;%2&quot;&gt;%3&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Task database failed to load for some reason. %1 can not continue to avoid further database corruption.&lt;/p&gt;&lt;p&gt;Please visit &lt;a href=&quot;%2&quot;&gt;%3&lt;/a&gt; and request help.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Не удалось загрузить базу задач. %1 не может продолжить работу, чтобы не повредить базу ещё сильнее.&lt;/p&gt;&lt;p&gt;Зайдите на &lt;a href=&quot;%2&quot;&gt;%3&lt;/a&gt; и обратитесь за помощью.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The journal of the latest changes could not be read. The tasks as last saved were loaded; the journal was kept as %1.</source>
        <translation>Не удалось прочитать журнал последних изменений. Загружены задачи в том виде, в каком они были сохранены в последний раз; журнал сохранён как %1.</translation>
    </message>
</context>
<context>
    <name>QuickAddWindow</name>
    <message>
        <source>New Task - Ordivo</source>
        <translation>Новая задача - Ordivo</translation>
    </message>
    <message>
        <source>A task for the Inbox, such as &quot;Call Ann tomorrow 9am&quot;</source>
        <translation>Задача в Inbox, например «Позвонить Ане завтра в 9:00»</translation>
    </message>
</context>
<context>
    <name>Reminders</name>
    <message>
        <source>Reminders</source>
        <translation>Напоминания</translation>
    </message>
    <message>
        <source>Remind of due tasks</source>
        <translation>Напоминать о сроках</translation>
    </message>
    <message>
        <source>All-day tasks at</source>
        <translation>Задачи на весь день в</translation>
    </message>
    <message>
        <source>Unnamed task</source>
        <translation>Задача без названия</translation>
    </message>
    <message>
        <source>Due today</source>
        <translation>Срок сегодня</translation>
    </message>
    <message>
        <source>Due at %1</source>
        <translation>Срок в %1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>и ещё %n</numerusform>
            <numerusform>и ещё %n</numerusform>
            <numerusform>и ещё %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n reminders missed</source>
        <translation>
            <numerusform>Пропущено %n напоминание</numerusform>
            <numerusform>Пропущено %n напоминания</numerusform>
            <numerusform>Пропущено %n напоминаний</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n tasks due</source>
        <translation>
            <numerusform>Срок подошёл: %n задача</numerusform>
            <numerusform>Срок подошёл: %n задачи</numerusform>
            <numerusform>Срок подошёл: %n задач</numerusform>
        </translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Выполнено</translation>
    </message>
    <message>
        <source>Snooze 10 minutes</source>
        <translation>Отложить на 10 минут</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>1 reminder missed</source>
        <translation>Пропущено 1 напоминание</translation>
    </message>
</context>
<context>
    <name>RepeatButton</name>
    <message>
        <source>Custom...</source>
        <translation>Настроить...</translation>
    </message>
    <message>
        <source>Repeat: %1</source>
        <translation>Повтор: %1</translation>
    </message>
</context>
<context>
    <name>RepeatDialog</name>
    <message>
        <source>Repeat</source>
        <translation>Повтор</translation>
    </message>
    <message>
        <source>days</source>
        <translation>дн.</translation>
    </message>
    <message>
        <source>weeks</source>
        <translation>нед.</translation>
    </message>
    <message>
        <source>months</source>
        <translation>мес.</translation>
    </message>
    <message>
        <source>years</source>
        <translation>г.</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Раз в</translation>
    </message>
    <message>
        <source>On</source>
        <translation>В дни</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Число</translation>
    </message>
    <message>
        <source>The last day</source>
        <translation>Последний день</translation>
    </message>
    <message>
        <source>the due date</source>
        <translation>срока</translation>
    </message>
    <message>
        <source>the completion</source>
        <translation>выполнения</translation>
    </message>
    <message>
        <source>Counted from</source>
        <translation>Считать от</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>RepeatText</name>
    <message>
        <source>Does not repeat</source>
        <translation>Не повторяется</translation>
    </message>
    <message>
        <source>Custom repetition</source>
        <translation>Особый повтор</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Каждый день</translation>
    </message>
    <message numerus="yes">
        <source>Every %n days</source>
        <translation>
            <numerusform>Каждый %n день</numerusform>
            <numerusform>Каждые %n дня</numerusform>
            <numerusform>Каждые %n дней</numerusform>
        </translation>
    </message>
    <message>
        <source>Every weekday</source>
        <translation>По будням</translation>
    </message>
    <message>
        <source>Every week</source>
        <translation>Каждую неделю</translation>
    </message>
    <message numerus="yes">
        <source>Every %n weeks</source>
        <translation>
            <numerusform>Каждую %n неделю</numerusform>
            <numerusform>Каждые %n недели</numerusform>
            <numerusform>Каждые %n недель</numerusform>
        </translation>
    </message>
    <message>
        <source>Every week on %1</source>
        <translation>Каждую неделю: %1</translation>
    </message>
    <message numerus="yes">
        <source>Every %n weeks on %1</source>
        <translation>
            <numerusform>Каждую %n неделю: %1</numerusform>
            <numerusform>Каждые %n недели: %1</numerusform>
            <numerusform>Каждые %n недель: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Every month on the last day</source>
        <translation>Каждый месяц в последний день</translation>
    </message>
    <message numerus="yes">
        <source>Every %n months on the last day</source>
        <translation>
            <numerusform>Каждый %n месяц в последний день</numerusform>
            <numerusform>Каждые %n месяца в последний день</numerusform>
            <numerusform>Каждые %n месяцев в последний день</numerusform>
        </translation>
    </message>
    <message>
        <source>Every month on day %1</source>
        <translation>Каждый месяц %1-го числа</translation>
    </message>
    <message numerus="yes">
        <source>Every %n months on day %1</source>
        <translation>
            <numerusform>Каждый %n месяц %1-го числа</numerusform>
            <numerusform>Каждые %n месяца %1-го числа</numerusform>
            <numerusform>Каждые %n месяцев %1-го числа</numerusform>
        </translation>
    </message>
    <message>
        <source>Every month</source>
        <translation>Каждый месяц</translation>
    </message>
    <message numerus="yes">
        <source>Every %n months</source>
        <translation>
            <numerusform>Каждый %n месяц</numerusform>
            <numerusform>Каждые %n месяца</numerusform>
            <numerusform>Каждые %n месяцев</numerusform>
        </translation>
    </message>
    <message>
        <source>Every year</source>
        <translation>Каждый год</translation>
    </message>
    <message numerus="yes">
        <source>Every %n years</source>
        <translation>
            <numerusform>Каждый %n год</numerusform>
            <numerusform>Каждые %n года</numerusform>
            <numerusform>Каждые %n лет</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, from completion</source>
        <translation>%1, от выполнения</translation>
    </message>
</context>
<context>
    <name>SchemeMenu</name>
    <message>
        <source>Appearance</source>
        <translation>Оформление</translation>
    </message>
    <message>
        <source>As the desktop</source>
        <translation>Как на рабочем столе</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Светлое</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Тёмное</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>Search all tasks</source>
        <translation>Искать во всех задачах</translation>
    </message>
    <message>
        <source>Include Trash</source>
        <translation>И в Корзине</translation>
    </message>
</context>
<context>
    <name>SearchView</name>
    <message>
        <source>No task matches &quot;%1&quot;.</source>
        <translation>Ни одна задача не подходит под «%1».</translation>
    </message>
</context>
<context>
    <name>ShortcutsDialog</name>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Сочетания клавиш</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>SyncCommand</name>
    <message>
        <source>Synced: %1 sent, %2 received, %3 merged.
</source>
        <translation>Синхронизировано: отправлено %1, получено %2, объединено %3.
</translation>
    </message>
    <message>
        <source>The server %1 did not make a task list that was missing; nothing was set up.</source>
        <translation>Сервер %1 не создал недостающий список задач; ничего не настроено.</translation>
    </message>
    <message>
        <source>The account could not be written to %1.</source>
        <translation>Не удалось записать учётную запись в %1.</translation>
    </message>
    <message>
        <source>%1 syncs with &quot;%2&quot; (%3)
</source>
        <translation>%1 синхронизируется со списком «%2» (%3)
</translation>
    </message>
    <message>
        <source>No secret service keeps the password: the program asks for it at each start, and &quot;ordivo sync&quot; reads it from standard input.</source>
        <translation>Пароль не хранится ни в какой службе секретов: программа спрашивает его при каждом запуске, а «ordivo sync» читает его со стандартного ввода.</translation>
    </message>
</context>
<context>
    <name>SyncDialog</name>
    <message>
        <source>Sync</source>
        <translation>Синхронизация</translation>
    </message>
    <message>
        <source>Reading the password...</source>
        <translation>Чтение пароля...</translation>
    </message>
    <message>
        <source>&lt;strong&gt;Sync your groups with task lists on a CalDAV server&lt;/strong&gt;</source>
        <translation>&lt;strong&gt;Синхронизация групп со списками задач на сервере CalDAV&lt;/strong&gt;</translation>
    </message>
    <message>
        <source>https://dav.example.org/</source>
        <translation>https://dav.example.org/</translation>
    </message>
    <message>
        <source>Server address:</source>
        <translation>Адрес сервера:</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Имя пользователя:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Пароль:</translation>
    </message>
    <message>
        <source>Find task lists</source>
        <translation>Найти списки задач</translation>
    </message>
    <message>
        <source>Add the other task lists as groups</source>
        <translation>Добавить остальные списки задач как группы</translation>
    </message>
    <message>
        <source>Stop syncing</source>
        <translation>Прекратить синхронизацию</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Not synced</source>
        <translation>Не синхронизируется</translation>
    </message>
    <message>
        <source>New list</source>
        <translation>Новый список</translation>
    </message>
    <message>
        <source>Type the server&apos;s address, such as https://dav.example.org/</source>
        <translation>Введите адрес сервера, например https://dav.example.org/</translation>
    </message>
    <message>
        <source>Type your user name on the server.</source>
        <translation>Введите имя пользователя на сервере.</translation>
    </message>
    <message>
        <source>Looking for the task lists on %1...</source>
        <translation>Поиск списков задач на %1...</translation>
    </message>
    <message>
        <source>No task lists yet: choose &quot;New list&quot; for the groups to sync.</source>
        <translation>Списков задач пока нет: выберите «Новый список» для групп, которые нужно синхронизировать.</translation>
    </message>
    <message>
        <source>1 task list found.</source>
        <translation>Найден 1 список задач.</translation>
    </message>
    <message numerus="yes">
        <source>%n task lists found.</source>
        <translation>
            <numerusform>Найден %n список задач.</numerusform>
            <numerusform>Найдено %n списка задач.</numerusform>
            <numerusform>Найдено %n списков задач.</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose a task list for at least one group.</source>
        <translation>Выберите список задач хотя бы для одной группы.</translation>
    </message>
    <message>
        <source>The list &quot;%1&quot; is chosen for two groups.</source>
        <translation>Список «%1» выбран для двух групп.</translation>
    </message>
    <message>
        <source>Making the new task lists...</source>
        <translation>Создание новых списков задач...</translation>
    </message>
    <message>
        <source>The account could not be saved in &quot;%1&quot;.</source>
        <translation>Не удалось сохранить учётную запись в «%1».</translation>
    </message>
    <message>
        <source>Keeping the password...</source>
        <translation>Сохранение пароля...</translation>
    </message>
    <message>
        <source>The secret service did not keep the password, so it is asked for at the next start.</source>
        <translation>Хранилище паролей не сохранило пароль, поэтому он будет запрошен при следующем запуске.</translation>
    </message>
    <message>
        <source>Stop syncing with %1? The tasks stay here and on the server.</source>
        <translation>Прекратить синхронизацию с %1? Задачи останутся и здесь, и на сервере.</translation>
    </message>
    <message>
        <source>The account could not be removed from &quot;%1&quot;.</source>
        <translation>Не удалось удалить учётную запись из «%1».</translation>
    </message>
    <message>
        <source>%1 did not make the new task list</source>
        <translation>%1 не создал новый список задач</translation>
    </message>
    <message>
        <source>Each group syncs with:</source>
        <translation>Каждая группа синхронизируется со списком:</translation>
    </message>
</context>
<context>
    <name>SyncMerge</name>
    <message>
        <source>Name: %1</source>
        <translation>Название: %1</translation>
    </message>
    <message>
        <source>Due: %1</source>
        <translation>Срок: %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Выполнено</translation>
    </message>
    <message>
        <source>Not done</source>
        <translation>Не выполнено</translation>
    </message>
    <message>
        <source>Repeats: %1</source>
        <translation>Повтор: %1</translation>
    </message>
    <message>
        <source>never</source>
        <translation>никогда</translation>
    </message>
    <message>
        <source>Notes:</source>
        <translation>Заметки:</translation>
    </message>
    <message>
        <source>Changed elsewhere at the same time:</source>
        <translation>Одновременно изменено в другом месте:</translation>
    </message>
</context>
<context>
    <name>SyncRunner</name>
    <message>
        <source>1 task changed by the sync</source>
        <translation>1 задача изменена синхронизацией</translation>
    </message>
    <message numerus="yes">
        <source>%n tasks changed by the sync</source>
        <translation>
            <numerusform>%n задача изменена синхронизацией</numerusform>
            <numerusform>%n задачи изменены синхронизацией</numerusform>
            <numerusform>%n задач изменено синхронизацией</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SyncStatusText</name>
    <message>
        <source>No group is set up to sync</source>
        <translation>Ни одна группа не настроена для синхронизации</translation>
    </message>
    <message>
        <source>No password is known for %1 at %2</source>
        <translation>Неизвестен пароль %1 на %2</translation>
    </message>
    <message>
        <source>The server %1 cannot be reached</source>
        <translation>Сервер %1 недоступен</translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted</source>
        <translation>Сертификату %1 нет доверия</translation>
    </message>
    <message>
        <source>Wrong password for %1 at %2</source>
        <translation>Неверный пароль %1 на %2</translation>
    </message>
    <message>
        <source>%1 is not a CalDAV server</source>
        <translation>%1 — не сервер CalDAV</translation>
    </message>
    <message>
        <source>%1 gave an answer that cannot be used</source>
        <translation>%1 дал ответ, который невозможно использовать</translation>
    </message>
    <message>
        <source>The server %1 failed</source>
        <translation>Сбой сервера %1</translation>
    </message>
    <message>
        <source>The sync could not write its files; it starts again next time</source>
        <translation>Синхронизация не смогла записать свои файлы; в следующий раз она начнётся заново</translation>
    </message>
    <message>
        <source>Synced at %1</source>
        <translation>Синхронизировано в %1</translation>
    </message>
    <message>
        <source>Synced on %1</source>
        <translation>Синхронизировано %1</translation>
    </message>
    <message>
        <source>Syncing...</source>
        <translation>Синхронизация...</translation>
    </message>
    <message>
        <source>Not synced yet</source>
        <translation>Ещё не синхронизировано</translation>
    </message>
    <message>
        <source>Last synced at %1</source>
        <translation>Последняя синхронизация в %1</translation>
    </message>
    <message>
        <source>Last synced on %1</source>
        <translation>Последняя синхронизация %1</translation>
    </message>
</context>
<context>
    <name>TaskListAccessible</name>
    <message>
        <source>Tasks</source>
        <translation>Задачи</translation>
    </message>
</context>
<context>
    <name>TaskListWidget</name>
    <message>
        <source>Submit your ideas on features, any likes and dislikes</source>
        <translation>Поделитесь идеями и расскажите, что вам нравится, а что нет</translation>
    </message>
    <message>
        <source>Create a focus group</source>
        <translation>Создайте свою группу</translation>
    </message>
    <message>
        <source>Right-click anywhere on the left panel and select &quot;Add group&quot; menu.</source>
        <translation>Щёлкните правой кнопкой мыши в любом месте левой панели и выберите пункт «Добавить группу».</translation>
    </message>
    <message>
        <source>Support the team and development</source>
        <translation>Поддержите команду и разработку</translation>
    </message>
    <message>
        <source>Visit %1 and make a donation to support the team if you like the software.</source>
        <translation>Если программа вам нравится, зайдите на %1 и поддержите команду пожертвованием.</translation>
    </message>
    <message>
        <source>Have a coffee :)</source>
        <translation>Выпейте кофе :)</translation>
    </message>
    <message>
        <source>Show in group</source>
        <translation>Показать в группе</translation>
    </message>
</context>
<context>
    <name>TaskRowAccessible</name>
    <message>
        <source>Unnamed task</source>
        <translation>Задача без названия</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>выполнена</translation>
    </message>
    <message>
        <source>due %1</source>
        <translation>срок %1</translation>
    </message>
</context>
<context>
    <name>TaskWidget</name>
    <message>
        <source>Task name</source>
        <translation>Название задачи</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Заметки</translation>
    </message>
    <message>
        <source>&lt;Unnamed task&gt;</source>
        <translation>&lt;Задача без названия&gt;</translation>
    </message>
    <message>
        <source>Repeats</source>
        <translation>Повторяется</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Show %1</source>
        <translation>Показать %1</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Экспорт...</translation>
    </message>
    <message>
        <source>Donate...</source>
        <translation>Поддержать проект...</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Настройки...</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>New version</source>
        <translation>Новая версия</translation>
    </message>
    <message>
        <source>A new version %1 is available! Click here to download.</source>
        <translation>Вышла новая версия %1! Нажмите сюда, чтобы скачать её.</translation>
    </message>
    <message>
        <source>Import iCalendar into</source>
        <translation>Импорт iCalendar в</translation>
    </message>
    <message>
        <source>Sync...</source>
        <translation>Синхронизация...</translation>
    </message>
</context>
<context>
    <name>UndoBar</name>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
</context>
<context>
    <name>UndoNotices</name>
    <message>
        <source>1 task moved to the Trash</source>
        <translation>1 задача перемещена в Корзину</translation>
    </message>
    <message numerus="yes">
        <source>%n tasks moved to the Trash</source>
        <translation>
            <numerusform>%n задача перемещена в Корзину</numerusform>
            <numerusform>%n задачи перемещены в Корзину</numerusform>
            <numerusform>%n задач перемещено в Корзину</numerusform>
        </translation>
    </message>
    <message>
        <source>1 task deleted</source>
        <translation>1 задача удалена</translation>
    </message>
    <message numerus="yes">
        <source>%n tasks deleted</source>
        <translation>
            <numerusform>%n задача удалена</numerusform>
            <numerusform>%n задачи удалены</numerusform>
            <numerusform>%n задач удалено</numerusform>
        </translation>
    </message>
    <message>
        <source>1 task removed from this group</source>
        <translation>1 задача убрана из этой группы</translation>
    </message>
    <message numerus="yes">
        <source>%n tasks removed from this group</source>
        <translation>
            <numerusform>%n задача убрана из этой группы</numerusform>
            <numerusform>%n задачи убраны из этой группы</numerusform>
            <numerusform>%n задач убрано из этой группы</numerusform>
        </translation>
    </message>
    <message>
        <source>1 task moved to Completed</source>
        <translation>1 задача перемещена в «Выполненные»</translation>
    </message>
    <message numerus="yes">
        <source>%n tasks moved to Completed</source>
        <translation>
            <numerusform>%n задача перемещена в «Выполненные»</numerusform>
            <numerusform>%n задачи перемещены в «Выполненные»</numerusform>
            <numerusform>%n задач перемещено в «Выполненные»</numerusform>
        </translation>
    </message>
    <message>
        <source>1 empty task moved to the Trash</source>
        <translation>1 пустая задача перемещена в Корзину</translation>
    </message>
    <message numerus="yes">
        <source>%n empty tasks moved to the Trash</source>
        <translation>
            <numerusform>%n пустая задача перемещена в Корзину</numerusform>
            <numerusform>%n пустые задачи перемещены в Корзину</numerusform>
            <numerusform>%n пустых задач перемещено в Корзину</numerusform>
        </translation>
    </message>
    <message>
        <source>1 task deleted from the Trash</source>
        <translation>1 задача удалена из Корзины</translation>
    </message>
    <message numerus="yes">
        <source>%n tasks deleted from the Trash</source>
        <translation>
            <numerusform>%n задача удалена из Корзины</numerusform>
            <numerusform>%n задачи удалены из Корзины</numerusform>
            <numerusform>%n задач удалено из Корзины</numerusform>
        </translation>
    </message>
</context>
</TS>
