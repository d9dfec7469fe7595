<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>AboutWindow</name>
    <message>
        <source>О программе</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tarnisol, версия 3.1
Вёрстка и печать бумажного конверта для диска: заголовки, списки файлов, линии сгиба и выреза. Программа распространяется свободно и без каких-либо гарантий.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Наш сайт</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Batch</name>
    <message>
        <source>знаки, которых нет в кодировке Windows-1251, заменены на «?» в текстах: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось открыть файл «%1».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Имя «%1» не оканчивается на «tnl»: документ не открыт.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось открыть плейлист «%1».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось открыть файл «%1»: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл «%1» записан не в кодировке UTF-8.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>в списке нет места для последних строк файла: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось записать файл «%1»: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClearListDialog</name>
    <message>
        <source>Очистка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Способ очистки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить все</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить список</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocumentFile</name>
    <message>
        <source>Документ «%1» не открыт, ошибка в строке %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>число строк %1 вне допустимых пределов от %2 до %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось прочитать документ «%1»: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Знаки, которых нет в кодировке Windows-1251, будут заменены на «?» (текстов с такими знаками: %1). Сохранить файл?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>файл записан не полностью</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось сохранить документ «%1»: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileAssociation</name>
    <message>
        <source>Не удалось прочитать «%1»: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось создать папку «%1».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось записать «%1»: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось удалить «%1»: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось прочитать значок «%1».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось изменить раздел реестра «%1».</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileError</name>
    <message>
        <source>нет такого файла или папки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>в пути к файлу стоит файл, а не папка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>нет прав доступа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>исчерпана дисковая квота</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>диск доступен только для чтения</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>файл слишком велик</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>слишком много символических ссылок в пути</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>файл занят другой программой</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>файл уже существует</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ошибка чтения или записи на устройстве</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>недопустимое имя файла</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>устройство недоступно</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>системная ошибка %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FormatDialog</name>
    <message>
        <source>Формат ячеек</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Шрифт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Гарнитура</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Гарнитура:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Размер</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Размер:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Жирный</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Курсив</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Подчёркнутый</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Зачёркнутый</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Цвет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Цвет:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выравнивание</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Обычное</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>По левому краю</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>По центру</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>По правому краю</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>По горизонтали</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>По &amp;горизонтали:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>По верхнему краю</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>По нижнему краю</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>По вертикали</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>По &amp;вертикали:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Переносить по &amp;словам</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ОК</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Цвет шрифта</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListEditorWindow</name>
    <message>
        <source>Редактирование</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Заголовок 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Заголовок 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Список файлов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Наименование </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Наименование/комментарий</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сканировать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>вверх</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>вниз</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>все вверх</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>все вниз</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ОК</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Новый</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить в файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Редактировать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Печать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>По левому краю</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>По центру</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>По правому краю</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Масштаб</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Количество строк</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Количество строк, стрелки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>НЕотображать вырез</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отображать сетку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Формат ячеек</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Экспорт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сервис</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Справка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить файл...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Документ PDF (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Предварительный просмотр...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Печать...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Изменить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Помошь</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Помощь</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>О программе</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл конверта (*.tnl);;Все файлы (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Такой файл уже существует. Перезаписать?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Все несохраненные данные будут потеряны</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вы уверены?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Принтер не найден: печать невозможна.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Конверт отправлен на печать.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Предварительный просмотр</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Конверт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Экспорт в PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Конверт сохранён в %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlaylistImport</name>
    <message>
        <source>Не удалось прочитать плейлист «%1»: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Плейлист «%1», строка %2: после длительности трека нет запятой.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Плейлист «%1», строка %2: длительность трека «%3» не является целым числом.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RegistryStore</name>
    <message>
        <source>Хранилище настроек «%1» повреждено.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Значение «%1» в хранилище настроек не является строкой.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось записать значение «%1» в «%2».</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScanTransfer</name>
    <message>
        <source>В поле «Общее количество» должно стоять целое число, а не «%1».</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScannerWindow</name>
    <message>
        <source>Сканирование...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Общее количество:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Уровень сканирования директорий</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файлы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Скрытые</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Системные</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Только чтение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Добавить все</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дописывать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Расширение(без точки)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Путь</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Обзор</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Передать в оба столбца</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Начать ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Передать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Укажите путь</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Параметры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Регистрация файлов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файлы  *.tnl (требуется перезагрузка)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Снять регистрацию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Зарегистрировать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Шаблон</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>По умолчанию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Другой</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Обзор</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ОК</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Sheet</name>
    <message>
        <source>Недопустимое число строк листа: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Недопустимое число столбцов листа: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ячейка (%1, %2) лежит вне листа.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Неизвестный способ очистки ячеек: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Неизвестный способ вставки ячеек: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Неизвестный способ удаления ячеек: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Объект %1 уже есть на листе.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>На листе нет объекта %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SheetExport</name>
    <message>
        <source>Не удалось записать файл «%1»: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Конверт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось нарисовать конверт в «%1».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разрешение %1 dpi вне пределов 10–2400.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не хватает памяти для рисунка %1 dpi.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось записать рисунок «%1».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл «%1» должен оканчиваться на .pdf или .png.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SheetLayout</name>
    <message>
        <source>Число строк %1 вне допустимых пределов от %2 до %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Лист не размечен под количество строк %1: сначала примените его.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SheetPrinter</name>
    <message>
        <source>Не удалось начать печать на принтере «%1».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Принтер не найден: в системе нет принтера по умолчанию.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Принтер «%1» не найден.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SheetView</name>
    <message>
        <source>Лист конверта</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SleeveCommands</name>
    <message>
        <source>Количество строк должно быть целым числом от %1 до %2, а не «%3».</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpDownArrows</name>
    <message>
        <source>Больше</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Меньше</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
