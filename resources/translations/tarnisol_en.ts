<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>AboutWindow</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Tarnisol, версия 3.1
Вёрстка и печать бумажного конверта для диска: заголовки, списки файлов, линии сгиба и выреза. Программа распространяется свободно и без каких-либо гарантий.</source>
        <translation>Tarnisol, version 3.1
Lays out and prints a paper disc sleeve: headings, file lists, fold and cut-out lines. The program is free and comes without any warranty.</translation>
    </message>
    <message>
        <source>Наш сайт</source>
        <translation>Our site</translation>
    </message>
</context>
<context>
    <name>Batch</name>
    <message>
        <source>знаки, которых нет в кодировке Windows-1251, заменены на «?» в текстах: %1</source>
        <translation>characters that Windows-1251 lacks were replaced with “?” in texts: %1</translation>
    </message>
    <message>
        <source>Не удалось открыть файл «%1».</source>
        <translation>Cannot open the file “%1”.</translation>
    </message>
    <message>
        <source>Имя «%1» не оканчивается на «tnl»: документ не открыт.</source>
        <translation>The name “%1” does not end in “tnl”: the document was not opened.</translation>
    </message>
    <message>
        <source>Не удалось открыть плейлист «%1».</source>
        <translation>Cannot open the playlist “%1”.</translation>
    </message>
    <message>
        <source>Не удалось открыть файл «%1»: %2.</source>
        <translation>Cannot open the file “%1”: %2.</translation>
    </message>
    <message>
        <source>Файл «%1» записан не в кодировке UTF-8.</source>
        <translation>The file “%1” is not UTF-8 text.</translation>
    </message>
    <message>
        <source>в списке нет места для последних строк файла: %1</source>
        <translation>the list has no room for the last lines of the file: %1</translation>
    </message>
    <message>
        <source>Не удалось записать файл «%1»: %2.</source>
        <translation>Cannot write the file “%1”: %2.</translation>
    </message>
    <message>
        <source>Не удалось открыть CUE-файл «%1».</source>
        <translation>Cannot open the CUE file “%1”.</translation>
    </message>
    <message>
        <source>нет такого файла или нет прав на чтение</source>
        <translation>no such file, or no permission to read it</translation>
    </message>
    <message>
        <source>%1 «%2»: не сделан: %3</source>
        <translation>%1 “%2”: not made: %3</translation>
    </message>
    <message>
        <source>%1 «%2»: названий %3, %4</source>
        <translation>%1 “%2”: %3 names, %4</translation>
    </message>
    <message>
        <source> (не поместились: %1)</source>
        <translation> (%1 did not fit)</translation>
    </message>
    <message>
        <source>Конверты для коллекции не сделаны: %1.</source>
        <translation>The collection&apos;s sleeves were not made: %1.</translation>
    </message>
    <message>
        <source>альбомов: %1, конвертов сделано: %2, не сделано: %3</source>
        <translation>albums: %1, sleeves made: %2, not made: %3</translation>
    </message>
    <message>
        <source>Не сделаны конверты альбомов: %1 из %2.</source>
        <translation>Sleeves not made for %1 of %2 albums.</translation>
    </message>
    <message>
        <source>Не удалось открыть шаблон «%1».</source>
        <translation>Could not open the template “%1”.</translation>
    </message>
    <message>
        <source> (обложка не поставлена: %1)</source>
        <translation> (cover left out: %1)</translation>
    </message>
    <message>
        <source>Файл «%1», строка %2: %3.</source>
        <translation>File “%1”, line %2: %3.</translation>
    </message>
</context>
<context>
    <name>CalibrationPage</name>
    <message>
        <source>100 мм</source>
        <translation>100 mm</translation>
    </message>
    <message>
        <source>%1 (%2 × %3 мм)</source>
        <translation>%1 (%2 × %3 mm)</translation>
    </message>
    <message>
        <source>Проверка калибровки принтера «%1»</source>
        <translation>Checking the calibration of printer “%1”</translation>
    </message>
    <message>
        <source>Калибровка принтера «%1»</source>
        <translation>Calibration of printer “%1”</translation>
    </message>
    <message>
        <source>Проверка калибровки принтера</source>
        <translation>Checking the printer calibration</translation>
    </message>
    <message>
        <source>Калибровка принтера</source>
        <translation>Printer calibration</translation>
    </message>
    <message>
        <source>Страница напечатана с поправкой, на бумаге %1. Центр креста должен быть ровно в %2 мм от левого края листа и в %3 мм от верхнего, а обе линии «100 мм» — длиной ровно 100 мм. Если это не так, напечатайте страницу без поправки и измерьте заново.</source>
        <translation>This page was printed with the correction, on %1 paper. The centre of the cross should be exactly %2 mm from the left edge of the sheet and %3 mm from the top edge, and both “100 mm” lines exactly 100 mm long. If they are not, print the page without the correction and measure again.</translation>
    </message>
    <message>
        <source>Страница напечатана без поправки, в масштабе 100 %, на бумаге %1.
1. Измерьте линейкой, насколько центр креста оказался правее %2 мм от левого края листа и ниже %3 мм от верхнего края (левее или выше — число со знаком минус).
2. Измерьте длину горизонтальной и вертикальной линий «100 мм» между их засечками.
3. Введите эти четыре числа (в миллиметрах, с десятыми) в окне «Калибровка принтера» и нажмите «Сохранить». Следующие печати на этом принтере будут исправлены.</source>
        <translation>This page was printed without correction, at 100 %, on %1 paper.
1. With a ruler, measure how far the centre of the cross lies right of %2 mm from the left edge of the sheet and below %3 mm from the top edge (left or above: a negative number).
2. Measure the length of the horizontal and the vertical “100 mm” line between their end marks.
3. Enter these four numbers (in millimetres, with tenths) in the “Printer calibration” window and press “Save”. Later prints on this printer will be corrected.</translation>
    </message>
    <message>
        <source>Не удалось нарисовать страницу калибровки.</source>
        <translation>Could not draw the calibration page.</translation>
    </message>
</context>
<context>
    <name>CalibrationWindow</name>
    <message>
        <source>Калибровка принтера</source>
        <translation>Printer calibration</translation>
    </message>
    <message>
        <source>Принтер:</source>
        <translation>Printer:</translation>
    </message>
    <message>
        <source>Принтер</source>
        <translation>Printer</translation>
    </message>
    <message>
        <source>1. Напечатайте страницу калибровки (без поправки). 2. Измерьте на ней крест и обе линии по 100 мм и введите, что получилось. 3. Сохраните и проверьте страницей с поправкой.</source>
        <translation>1. Print the calibration page (without correction). 2. Measure the cross and both 100 mm lines on it and enter what you found. 3. Save, and check with the page printed with the correction.</translation>
    </message>
    <message>
        <source>Напечатать страницу калибровки</source>
        <translation>Print the calibration page</translation>
    </message>
    <message>
        <source>Измерено на странице, мм</source>
        <translation>Measured on the page, mm</translation>
    </message>
    <message>
        <source>Крест правее на</source>
        <translation>Cross right by</translation>
    </message>
    <message>
        <source>Крест правее на, мм</source>
        <translation>Cross right by, mm</translation>
    </message>
    <message>
        <source>Крест ниже на</source>
        <translation>Cross down by</translation>
    </message>
    <message>
        <source>Крест ниже на, мм</source>
        <translation>Cross down by, mm</translation>
    </message>
    <message>
        <source>Линия поперёк</source>
        <translation>Line across</translation>
    </message>
    <message>
        <source>Линия поперёк, мм</source>
        <translation>Line across, mm</translation>
    </message>
    <message>
        <source>Линия вдоль</source>
        <translation>Line down</translation>
    </message>
    <message>
        <source>Линия вдоль, мм</source>
        <translation>Line down, mm</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Напечатать с поправкой</source>
        <translation>Print with the correction</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Сохранена поправка: правее %1, ниже %2, линии %3 и %4 мм.</source>
        <translation>Stored correction: right %1, down %2, lines %3 and %4 mm.</translation>
    </message>
    <message>
        <source>Поправки для этого принтера нет.</source>
        <translation>There is no correction for this printer.</translation>
    </message>
    <message>
        <source>Поправка для принтера «%1» сохранена.</source>
        <translation>The correction for printer “%1” has been saved.</translation>
    </message>
    <message>
        <source>Поправка для принтера «%1» удалена.</source>
        <translation>The correction for printer “%1” has been removed.</translation>
    </message>
    <message>
        <source>Страница отправлена на принтер «%1», задание %2.</source>
        <translation>The page has been sent to printer “%1”, job %2.</translation>
    </message>
</context>
<context>
    <name>ClearListDialog</name>
    <message>
        <source>Очистка</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Способ очистки</source>
        <translation>What to clear</translation>
    </message>
    <message>
        <source>Очистить все</source>
        <translation>Clear all</translation>
    </message>
    <message>
        <source>Очистить список</source>
        <translation>Clear list</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Collection</name>
    <message>
        <source>папка «%1» не прочитана: %2</source>
        <translation>folder “%1” not read: %2</translation>
    </message>
    <message>
        <source>файл «%1» не прочитан: %2</source>
        <translation>file “%1” not read: %2</translation>
    </message>
    <message>
        <source>нет прав на чтение</source>
        <translation>no permission to read</translation>
    </message>
    <message>
        <source>папка «%1» не найдена</source>
        <translation>folder “%1” not found</translation>
    </message>
    <message>
        <source>папка «%1» не создана</source>
        <translation>folder “%1” could not be created</translation>
    </message>
    <message>
        <source>вида конверта «%1» нет</source>
        <translation>there is no sleeve layout “%1”</translation>
    </message>
    <message>
        <source>в папке «%1» вложенность глубже %2 уровней: её папки пропущены</source>
        <translation>folders in “%1” nest deeper than %2 levels: its folders are left out</translation>
    </message>
    <message>
        <source>в папке «%1» больше нет музыки</source>
        <translation>the folder “%1” holds no music any more</translation>
    </message>
    <message>
        <source>файл «%1» не записан: %2</source>
        <translation>the file “%1” was not written: %2</translation>
    </message>
    <message>
        <source>«%1» — файл, а не папка</source>
        <translation>“%1” is a file, not a folder</translation>
    </message>
    <message>
        <source>«%1» — не папка</source>
        <translation>“%1” is not a folder</translation>
    </message>
    <message>
        <source>папка «%1» не создана: %2</source>
        <translation>the folder “%1” was not created: %2</translation>
    </message>
    <message>
        <source>лист наклеек бывает только у наклейки на диск</source>
        <translation>only the disc label has a sheet of labels</translation>
    </message>
</context>
<context>
    <name>CollectionWindow</name>
    <message>
        <source>Конверты для коллекции</source>
        <translation>Sleeves for a collection</translation>
    </message>
    <message>
        <source>Папка с музыкой:</source>
        <translation>Music folder:</translation>
    </message>
    <message>
        <source>Обзор...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Вид конверта:</source>
        <translation>Sleeve layout:</translation>
    </message>
    <message>
        <source>Куда записать:</source>
        <translation>Write to:</translation>
    </message>
    <message>
        <source>папка (PDF на альбом) или файл .pdf (страница на альбом)</source>
        <translation>a folder (a PDF per album) or a .pdf file (a page per album)</translation>
    </message>
    <message>
        <source>Сделать</source>
        <translation>Make</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Укажите папку с музыкой и куда записать конверты.</source>
        <translation>Choose the music folder and where to write the sleeves.</translation>
    </message>
    <message>
        <source>%1 «%2»: не сделан: %3</source>
        <translation>%1 “%2”: not made: %3</translation>
    </message>
    <message>
        <source>%1 «%2»: названий %3, %4</source>
        <translation>%1 “%2”: %3 names, %4</translation>
    </message>
    <message>
        <source>Предупреждение: %1</source>
        <translation>Warning: %1</translation>
    </message>
    <message>
        <source>Конверты для коллекции не сделаны: %1.</source>
        <translation>The collection&apos;s sleeves were not made: %1.</translation>
    </message>
    <message>
        <source>Остановлено: конвертов сделано %1 из %2.</source>
        <translation>Stopped: %1 of %2 sleeves made.</translation>
    </message>
    <message>
        <source>Готово: альбомов %1, конвертов сделано %2, не сделано %3.</source>
        <translation>Done: %1 albums, %2 sleeves made, %3 not made.</translation>
    </message>
    <message>
        <source>Файл «%1» не открыт: его больше нет.</source>
        <translation>The file “%1” was not opened: it is no longer there.</translation>
    </message>
    <message>
        <source>Файл «%1» не открыт: в системе нет программы, которая показывает PDF.</source>
        <translation>The file “%1” was not opened: no program on the system shows PDF files.</translation>
    </message>
    <message>
        <source> (обложка не поставлена: %1)</source>
        <translation> (cover left out: %1)</translation>
    </message>
</context>
<context>
    <name>CoverArt</name>
    <message>
        <source>Музыки ещё нет: обложка берётся из первого музыкального файла последнего сканирования, перетаскивания или CUE-файла.</source>
        <translation>There is no music yet: the cover is taken from the first music file of the last scan, drop or CUE sheet.</translation>
    </message>
    <message>
        <source>В «%1» нет обложки, и в его папке нет cover.jpg, folder.jpg или front.jpg.</source>
        <translation>“%1” carries no cover, and its folder holds no cover.jpg, folder.jpg or front.jpg.</translation>
    </message>
</context>
<context>
    <name>CueSheet</name>
    <message>
        <source>CUE-файл «%1», строка %2: %3</source>
        <translation>CUE file “%1”, line %2: %3</translation>
    </message>
    <message>
        <source>CUE-файл «%1»: в нём нет ни одного трека (TRACK).</source>
        <translation>CUE file “%1”: it holds no track (TRACK).</translation>
    </message>
    <message>
        <source>у трека нет номера.</source>
        <translation>the track has no number.</translation>
    </message>
    <message>
        <source>номер трека «%1» не является числом от 1 до 99.</source>
        <translation>the track number “%1” is not a number from 1 to 99.</translation>
    </message>
    <message>
        <source>запись INDEX «%1» не в виде «номер мм:сс:кк» (минуты, секунды до 59, кадры до 74).</source>
        <translation>the INDEX entry “%1” is not of the form “number mm:ss:ff” (minutes, seconds up to 59, frames up to 74).</translation>
    </message>
    <message>
        <source>INDEX стоит до первого трека (TRACK).</source>
        <translation>INDEX comes before the first track (TRACK).</translation>
    </message>
    <message>
        <source>время %1 раньше предыдущего %2 того же файла.</source>
        <translation>the time %1 is earlier than the previous %2 of the same file.</translation>
    </message>
    <message>
        <source>Не удалось прочитать CUE-файл «%1»: %2.</source>
        <translation>Cannot read the CUE file “%1”: %2.</translation>
    </message>
    <message>
        <source>Трек %1</source>
        <translation>Track %1</translation>
    </message>
</context>
<context>
    <name>DesktopFiles</name>
    <message>
        <source>путь к ней не удалось прочитать (в нём есть байты не в кодировке UTF-8, или файла программы больше нет)</source>
        <translation>its path could not be read (it holds bytes that are not UTF-8, or the program file is gone)</translation>
    </message>
    <message>
        <source>в нём есть байты не в кодировке UTF-8</source>
        <translation>it holds bytes that are not UTF-8</translation>
    </message>
    <message>
        <source>в нём есть управляющие символы</source>
        <translation>it holds control characters</translation>
    </message>
</context>
<context>
    <name>DocumentFile</name>
    <message>
        <source>Документ «%1» не открыт, ошибка в строке %2: %3.</source>
        <translation>The document “%1” was not opened, error in line %2: %3.</translation>
    </message>
    <message>
        <source>число строк %1 вне допустимых пределов от %2 до %3</source>
        <translation>the row count %1 lies outside the allowed range %2 to %3</translation>
    </message>
    <message>
        <source>Знаки, которых нет в кодировке Windows-1251, будут заменены на «?» (текстов с такими знаками: %1). Сохранить файл?</source>
        <translation>Characters that Windows-1251 lacks will be replaced with “?” (texts with such characters: %1). Save the file?</translation>
    </message>
    <message>
        <source>Не удалось сохранить документ «%1»: %2.</source>
        <translation>Cannot save the document “%1”: %2.</translation>
    </message>
    <message>
        <source>Документ «%1» не открыт: %2.</source>
        <translation>The document “%1” was not opened: %2.</translation>
    </message>
    <message>
        <source>Файл «%1» не открыт: %2.</source>
        <translation>The file “%1” was not opened: %2.</translation>
    </message>
    <message>
        <source>места «%1» для картинки нет</source>
        <translation>there is no picture place “%1”</translation>
    </message>
    <message>
        <source>документ кончается раньше своих записей</source>
        <translation>the document ends before its records</translation>
    </message>
    <message>
        <source>строка не вида «ключ=значение»</source>
        <translation>the line is not of the form “key=value”</translation>
    </message>
    <message>
        <source>неизвестный ключ «%1»</source>
        <translation>unknown key “%1”</translation>
    </message>
    <message>
        <source>ключ «%1» повторён</source>
        <translation>the key “%1” is repeated</translation>
    </message>
    <message>
        <source>вид «%1» неизвестен</source>
        <translation>the layout “%1” is unknown</translation>
    </message>
    <message>
        <source>нет ключа «%1»</source>
        <translation>the key “%1” is missing</translation>
    </message>
    <message>
        <source>«%1» не годится для ключа «%2», нужно одно из: %3</source>
        <translation>“%1” is no value for the key “%2”, which takes one of: %3</translation>
    </message>
    <message>
        <source>лист наклеек назван без марки или номера (stock-brand, stock-part)</source>
        <translation>the sheet of labels is named without its brand or part (stock-brand, stock-part)</translation>
    </message>
    <message>
        <source>лист наклеек бывает только у наклейки на диск</source>
        <translation>only the disc label has a sheet of labels</translation>
    </message>
    <message>
        <source>у листа наклеек пустая марка или номер</source>
        <translation>the sheet of labels has an empty brand or part</translation>
    </message>
    <message>
        <source>первая наклейка «%1» не число от 1 до %2</source>
        <translation>the first label “%1” is not a number from 1 to %2</translation>
    </message>
    <message>
        <source>Листа наклеек «%1» на этом компьютере нет: наклейка открыта на обычной бумаге.%2</source>
        <translation>This computer has no sheet of labels “%1”: the label was opened on plain paper.%2</translation>
    </message>
</context>
<context>
    <name>FileAccess</name>
    <message>
        <source>файл размером %1 больше допустимых %2</source>
        <translation>the file of %1 is larger than the allowed %2</translation>
    </message>
    <message>
        <source>именованный канал (FIFO)</source>
        <translation>a named pipe (FIFO)</translation>
    </message>
    <message>
        <source>символьное устройство</source>
        <translation>a character device</translation>
    </message>
    <message>
        <source>блочное устройство</source>
        <translation>a block device</translation>
    </message>
    <message>
        <source>сокет</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>папка</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>файл особого вида</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>это не обычный файл, а %1</source>
        <translation>it is not a regular file but %1</translation>
    </message>
    <message>
        <source>ТиБ</source>
        <translation>TiB</translation>
    </message>
    <message>
        <source>ГиБ</source>
        <translation>GiB</translation>
    </message>
    <message>
        <source>МиБ</source>
        <translation>MiB</translation>
    </message>
    <message>
        <source>КиБ</source>
        <translation>KiB</translation>
    </message>
    <message>
        <source>%1 байт</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>ошибка чтения: %1</source>
        <translation>read error: %1</translation>
    </message>
    <message>
        <source>файл защищён от записи</source>
        <translation>the file is protected from writing</translation>
    </message>
    <message>
        <source>нет прав на запись в файл</source>
        <translation>no permission to write the file</translation>
    </message>
    <message>
        <source>нет прав на запись в папку</source>
        <translation>no permission to write into the folder</translation>
    </message>
    <message>
        <source>файл записан не полностью</source>
        <translation>the file was not written completely</translation>
    </message>
    <message>
        <source>в имени файла были байты не в кодировке UTF-8 (на их месте знак «�»), и файла с таким именем нет</source>
        <translation>the file name held bytes that are not UTF-8 (shown as “�”), and there is no file of that name</translation>
    </message>
    <message>
        <source>в имени файла были байты не в кодировке UTF-8 (на их месте знак «�»): файл получил бы другое имя</source>
        <translation>the file name held bytes that are not UTF-8 (shown as “�”): the file would get another name</translation>
    </message>
</context>
<context>
    <name>FileAssociation</name>
    <message>
        <source>Не удалось прочитать «%1»: %2.</source>
        <translation>Cannot read “%1”: %2.</translation>
    </message>
    <message>
        <source>Не удалось создать папку «%1».</source>
        <translation>Cannot create the folder “%1”.</translation>
    </message>
    <message>
        <source>Не удалось записать «%1»: %2.</source>
        <translation>Cannot write “%1”: %2.</translation>
    </message>
    <message>
        <source>Не удалось удалить «%1»: %2.</source>
        <translation>Cannot remove “%1”: %2.</translation>
    </message>
    <message>
        <source>Не удалось прочитать значок «%1».</source>
        <translation>Cannot read the icon “%1”.</translation>
    </message>
    <message>
        <source>Не удалось изменить раздел реестра «%1».</source>
        <translation>Cannot change the registry key “%1”.</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>нет прав на чтение</source>
        <translation>no permission to read</translation>
    </message>
    <message>
        <source>Программу нельзя зарегистрировать: %1.</source>
        <translation>The program cannot be registered: %1.</translation>
    </message>
    <message>
        <source>Программу по пути «%1» нельзя зарегистрировать: %2.</source>
        <translation>The program at “%1” cannot be registered: %2.</translation>
    </message>
    <message>
        <source>Программу по пути «%1» нельзя зарегистрировать.</source>
        <translation>The program at “%1” cannot be registered.</translation>
    </message>
    <message>
        <source>Прежний список «%1» не восстановлен: %2.</source>
        <translation>The earlier list “%1” was not restored: %2.</translation>
    </message>
</context>
<context>
    <name>FileError</name>
    <message>
        <source>нет такого файла или папки</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>нет прав доступа</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>исчерпана дисковая квота</source>
        <translation>the disk quota is used up</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>слишком много символических ссылок в пути</source>
        <translation>too many symbolic links in the path</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>файл занят другой программой</source>
        <translation>the file is in use by another program</translation>
    </message>
    <message>
        <source>файл уже существует</source>
        <translation>the file already exists</translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>недопустимое имя файла</source>
        <translation>the file name is not valid</translation>
    </message>
    <message>
        <source>устройство недоступно</source>
        <translation>the device is not available</translation>
    </message>
    <message>
        <source>системная ошибка %1</source>
        <translation>system error %1</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>файловая система доступна только для чтения</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>файл больше предельного размера, разрешённого программе</source>
        <translation>the file exceeds the size limit set for the program</translation>
    </message>
    <message>
        <source>часть пути не является папкой</source>
        <translation>a part of the path is not a folder</translation>
    </message>
</context>
<context>
    <name>FormatDialog</name>
    <message>
        <source>Формат ячеек</source>
        <translation>Cell format</translation>
    </message>
    <message>
        <source>Шрифт</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Гарнитура</source>
        <translation>Typeface</translation>
    </message>
    <message>
        <source>&amp;Гарнитура:</source>
        <translation>&amp;Typeface:</translation>
    </message>
    <message>
        <source>Размер</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>&amp;Размер:</source>
        <translation>&amp;Size:</translation>
    </message>
    <message>
        <source>&amp;Жирный</source>
        <translation>&amp;Bold</translation>
    </message>
    <message>
        <source>&amp;Курсив</source>
        <translation>&amp;Italic</translation>
    </message>
    <message>
        <source>&amp;Подчёркнутый</source>
        <translation>&amp;Underline</translation>
    </message>
    <message>
        <source>&amp;Зачёркнутый</source>
        <translation>Stri&amp;keout</translation>
    </message>
    <message>
        <source>Цвет</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>&amp;Цвет:</source>
        <translation>&amp;Colour:</translation>
    </message>
    <message>
        <source>Выравнивание</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>Обычное</source>
        <translation>General</translation>
    </message>
    <message>
        <source>По левому краю</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>По центру</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>По правому краю</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>По горизонтали</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>По &amp;горизонтали:</source>
        <translation>&amp;Horizontal:</translation>
    </message>
    <message>
        <source>По верхнему краю</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>По нижнему краю</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>По вертикали</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>По &amp;вертикали:</source>
        <translation>&amp;Vertical:</translation>
    </message>
    <message>
        <source>Переносить по &amp;словам</source>
        <translation>&amp;Wrap words</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Цвет шрифта</source>
        <translation>Font colour</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>Страница справки не найдена: её нет ни в «%1», ни в папке данных установленной программы.</source>
        <translation>The help page was not found: it is neither in “%1” nor in the data folder of the installed program.</translation>
    </message>
    <message>
        <source>Страница справки не открыта: в системе нет программы, которая показывает HTML-страницы (браузера). Откройте в браузере файл «%1».</source>
        <translation>The help page was not opened: there is no program on the system that shows HTML pages (a web browser). Open the file “%1” in a browser.</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Открыть в браузере</source>
        <translation>Open in browser</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Адрес «%1» не открыт: в системе нет программы, которая его открывает.</source>
        <translation>The address “%1” was not opened: no program on the system opens it.</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>файл не читается</source>
        <translation>the file cannot be read</translation>
    </message>
</context>
<context>
    <name>LabelTemplates</name>
    <message>
        <source>он объявляет больше %1 сущностей</source>
        <translation>it declares more than %1 entities</translation>
    </message>
    <message>
        <source>XML-файл повреждён (строка %1: %2)</source>
        <translation>the XML file is damaged (line %1: %2)</translation>
    </message>
    <message>
        <source>в нём нет ни одного элемента</source>
        <translation>it holds no element</translation>
    </message>
    <message>
        <source>Файл «%1» пропущен: %2.</source>
        <translation>The file “%1” was passed over: %2.</translation>
    </message>
    <message>
        <source>у шаблона нет марки (brand) или номера (part)</source>
        <translation>the template has no brand or part</translation>
    </message>
    <message>
        <source>нет длины «%1»</source>
        <translation>the length “%1” is missing</translation>
    </message>
    <message>
        <source>длина «%1» в «%2» не понята</source>
        <translation>the length “%1” in “%2” is not understood</translation>
    </message>
    <message>
        <source>число «%1» в «%2» не годится</source>
        <translation>the number “%1” in “%2” will not do</translation>
    </message>
    <message>
        <source>радиус наклейки не больше нуля</source>
        <translation>the label&apos;s radius is not above zero</translation>
    </message>
    <message>
        <source>на листе нет ни одной раскладки (Layout)</source>
        <translation>the sheet has no layout (Layout)</translation>
    </message>
    <message>
        <source>на листе больше %1 наклеек</source>
        <translation>the sheet has more than %1 labels</translation>
    </message>
    <message>
        <source>бумаги «%1» нет в paper-sizes.xml</source>
        <translation>paper-sizes.xml has no paper “%1”</translation>
    </message>
    <message>
        <source>у бумаги своего размера нет ширины и высоты</source>
        <translation>the paper of its own size has no width and height</translation>
    </message>
    <message>
        <source>это не файл шаблонов (корневой элемент «%1»)</source>
        <translation>this is no file of templates (root element “%1”)</translation>
    </message>
    <message>
        <source>«%1», строка %2: лист «%3 %4» пропущен: %5.</source>
        <translation>“%1”, line %2: the sheet “%3 %4” was passed over: %5.</translation>
    </message>
    <message>
        <source>В папке «%1» больше %2 файлов: прочитаны первые %2.</source>
        <translation>The folder “%1” holds more than %2 files: the first %2 were read.</translation>
    </message>
    <message>
        <source>он не открывается</source>
        <translation>it cannot be opened</translation>
    </message>
    <message>
        <source>Листов наклеек нет: их базу приносит пакет glabels-data (sudo apt install glabels-data). Пока есть только обычная бумага.</source>
        <translation>There are no sheets of labels: their database comes with the package glabels-data (sudo apt install glabels-data). Until then there is only plain paper.</translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <source>Конверт</source>
        <translation>Paper envelope</translation>
    </message>
    <message>
        <source>Вкладыш для коробки CD</source>
        <translation>CD jewel case insert</translation>
    </message>
    <message>
        <source>Обложка для коробки DVD</source>
        <translation>DVD box cover</translation>
    </message>
    <message>
        <source>Наклейка на диск</source>
        <translation>Disc label</translation>
    </message>
    <message>
        <source>новый вкладыш</source>
        <translation>new jewel case insert</translation>
    </message>
    <message>
        <source>Вкладыш отправлен на принтер «%1», задание %2.</source>
        <translation>The jewel case insert has been sent to printer “%1”, job %2.</translation>
    </message>
    <message>
        <source>Вкладыш сохранён в %1</source>
        <translation>Jewel case insert saved to %1</translation>
    </message>
    <message>
        <source>Вкладыш (%1 × %2 мм) не помещается на бумаге %3 (%4 × %5 мм) с полями %6 мм.</source>
        <translation>The jewel case insert (%1 × %2 mm) does not fit on %3 paper (%4 × %5 mm) with margins of %6 mm.</translation>
    </message>
    <message>
        <source>новая обложка</source>
        <translation>new DVD box cover</translation>
    </message>
    <message>
        <source>Обложка отправлена на принтер «%1», задание %2.</source>
        <translation>The DVD box cover has been sent to printer “%1”, job %2.</translation>
    </message>
    <message>
        <source>Обложка сохранена в %1</source>
        <translation>DVD box cover saved to %1</translation>
    </message>
    <message>
        <source>Обложка (%1 × %2 мм) не помещается на бумаге %3 (%4 × %5 мм) с полями %6 мм.</source>
        <translation>The DVD box cover (%1 × %2 mm) does not fit on %3 paper (%4 × %5 mm) with margins of %6 mm.</translation>
    </message>
    <message>
        <source>новая наклейка</source>
        <translation>new disc label</translation>
    </message>
    <message>
        <source>Наклейка отправлена на принтер «%1», задание %2.</source>
        <translation>The disc label has been sent to printer “%1”, job %2.</translation>
    </message>
    <message>
        <source>Наклейка сохранена в %1</source>
        <translation>Disc label saved to %1</translation>
    </message>
    <message>
        <source>Наклейка (%1 × %2 мм) не помещается на бумаге %3 (%4 × %5 мм) с полями %6 мм.</source>
        <translation>The disc label (%1 × %2 mm) does not fit on %3 paper (%4 × %5 mm) with margins of %6 mm.</translation>
    </message>
    <message>
        <source>новый конверт</source>
        <translation>new sleeve</translation>
    </message>
    <message>
        <source>Конверт отправлен на принтер «%1», задание %2.</source>
        <translation>The sleeve has been sent to printer “%1”, job %2.</translation>
    </message>
    <message>
        <source>Конверт сохранён в %1</source>
        <translation>Sleeve saved to %1</translation>
    </message>
    <message>
        <source>Конверт (%1 × %2 мм) не помещается на бумаге %3 (%4 × %5 мм) с полями %6 мм.</source>
        <translation>The sleeve (%1 × %2 mm) does not fit on %3 paper (%4 × %5 mm) with margins of %6 mm.</translation>
    </message>
</context>
<context>
    <name>ListEditorWindow</name>
    <message>
        <source>Редактирование</source>
        <translation>Edit list</translation>
    </message>
    <message>
        <source>Заголовок 1</source>
        <translation>Heading 1</translation>
    </message>
    <message>
        <source>Заголовок 2</source>
        <translation>Heading 2</translation>
    </message>
    <message>
        <source>Список файлов</source>
        <translation>File list</translation>
    </message>
    <message>
        <source>Наименование </source>
        <translation>Name </translation>
    </message>
    <message>
        <source>Наименование/комментарий</source>
        <translation>Name/comment</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Сканировать</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>вверх</source>
        <translation>up</translation>
    </message>
    <message>
        <source>вниз</source>
        <translation>down</translation>
    </message>
    <message>
        <source>все вверх</source>
        <translation>all up</translation>
    </message>
    <message>
        <source>все вниз</source>
        <translation>all down</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ListGrowth</name>
    <message>
        <source>Названий: %1, мест в списке: %2. Увеличить число строк до %3, чтобы поместились все?</source>
        <translation>Names: %1, places in the list: %2. Increase the row count to %3 so that all of them fit?</translation>
    </message>
    <message>
        <source>Названий: %1, мест в списке: %2. Увеличить число строк до %3? Даже тогда не поместятся %4.</source>
        <translation>Names: %1, places in the list: %2. Increase the row count to %3? Even then %4 will not fit.</translation>
    </message>
    <message>
        <source>Не поместились %1 из %2 названий.</source>
        <translation>%1 of %2 names did not fit.</translation>
    </message>
    <message>
        <source>Под вырезом окажутся названия: %1.</source>
        <translation>Names under the cut-out: %1.</translation>
    </message>
    <message>
        <source>Убраны прежние названия: %1.</source>
        <translation>Earlier names removed: %1.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Новый</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Открыть файл</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Сохранить в файл</source>
        <translation>Save to file</translation>
    </message>
    <message>
        <source>Редактировать</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>По левому краю</source>
        <translation>Align left</translation>
    </message>
    <message>
        <source>По центру</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>По правому краю</source>
        <translation>Align right</translation>
    </message>
    <message>
        <source>Масштаб</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Количество строк</source>
        <translation>Row count</translation>
    </message>
    <message>
        <source>Количество строк, стрелки</source>
        <translation>Row count arrows</translation>
    </message>
    <message>
        <source>НЕотображать вырез</source>
        <translation>Hide cut-out</translation>
    </message>
    <message>
        <source>Отображать сетку</source>
        <translation>Show grid</translation>
    </message>
    <message>
        <source>Формат ячеек</source>
        <translation>Cell format</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>  Экспорт</source>
        <translation>Import and export</translation>
    </message>
    <message>
        <source>Сервис</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить файл...</source>
        <translation>Save file...</translation>
    </message>
    <message>
        <source>Документ PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Предварительный просмотр...</source>
        <translation>Print preview...</translation>
    </message>
    <message>
        <source>Печать...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>Изменить</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Помошь</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Помощь</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Файл конверта (*.tnl);;Все файлы (*.*)</source>
        <translation>Sleeve file (*.tnl);;All files (*.*)</translation>
    </message>
    <message>
        <source>Такой файл уже существует. Перезаписать?</source>
        <translation>This file already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Все несохраненные данные будут потеряны</source>
        <translation>All unsaved data will be lost</translation>
    </message>
    <message>
        <source>Вы уверены?</source>
        <translation>Are you sure?</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Предварительный просмотр</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>Экспорт в PDF</source>
        <translation>Export to PDF</translation>
    </message>
    <message>
        <source>Последние документы</source>
        <translation>Recent documents</translation>
    </message>
    <message>
        <source>Правка</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Отменить: %1</source>
        <translation>Undo: %1</translation>
    </message>
    <message>
        <source>Повторить: %1</source>
        <translation>Redo: %1</translation>
    </message>
    <message>
        <source>Без имени</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Документ «%1» не найден: он удалён или перемещён. Он убран из списка последних документов.</source>
        <translation>The document “%1” was not found: it has been deleted or moved. It has been taken off the list of recent documents.</translation>
    </message>
    <message>
        <source>Не удалось открыть документ «%1».</source>
        <translation>Cannot open the document “%1”.</translation>
    </message>
    <message>
        <source>Сохранено: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>Создать</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Текст корешка сверху вниз</source>
        <translation>Spine text from top to bottom</translation>
    </message>
    <message>
        <source>Малое отверстие наклейки (18 мм)</source>
        <translation>Small label hole (18 mm)</translation>
    </message>
    <message>
        <source>Плейлист плеера (*.m3u *.m3u8 *.pls *.xspf)</source>
        <translation>Player playlist (*.m3u *.m3u8 *.pls *.xspf)</translation>
    </message>
    <message>
        <source>Картинка</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Картинка...</source>
        <translation>Picture...</translation>
    </message>
    <message>
        <source>Обложка из музыки</source>
        <translation>Cover from the music</translation>
    </message>
    <message>
        <source>Вписать</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Заполнить</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>Удалить картинку</source>
        <translation>Remove picture</translation>
    </message>
    <message>
        <source>Картинки (%1)</source>
        <translation>Pictures (%1)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Конверты для коллекции...</source>
        <translation>Sleeves for a collection...</translation>
    </message>
    <message>
        <source>Подогнать число строк под список</source>
        <translation>Fit the row count to the list</translation>
    </message>
    <message>
        <source>Увеличить</source>
        <translation>Increase</translation>
    </message>
    <message>
        <source>Оставить как есть</source>
        <translation>Leave as it is</translation>
    </message>
    <message>
        <source>Больше не спрашивать</source>
        <translation>Do not ask again</translation>
    </message>
    <message>
        <source>Калибровка принтера...</source>
        <translation>Printer calibration...</translation>
    </message>
    <message>
        <source>Не удалось нарисовать страницу предварительного просмотра.</source>
        <translation>Could not draw the preview page.</translation>
    </message>
    <message>
        <source>Лист наклеек...</source>
        <translation>Label sheet...</translation>
    </message>
    <message>
        <source>%1, лист %2, с наклейки %3</source>
        <translation>%1, sheet %2, from label %3</translation>
    </message>
    <message>
        <source>Сохранить как...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Размеры и места окон не сохранены в «%1»: %2.</source>
        <translation>The sizes and places of the windows were not saved in “%1”: %2.</translation>
    </message>
</context>
<context>
    <name>OffThread</name>
    <message>
        <source>Чтение музыкальных файлов…</source>
        <translation>Reading music files…</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>Paper</name>
    <message>
        <source>Лист наклеек «%1» печатается на своей бумаге %2, а выбрана бумага %3: вложите в принтер лист.</source>
        <translation>The sheet of labels “%1” prints on its own paper %2, while the paper chosen is %3: put the sheet into the printer.</translation>
    </message>
    <message>
        <source>%1 (%2 × %3 мм)</source>
        <translation>%1 (%2 × %3 mm)</translation>
    </message>
</context>
<context>
    <name>PdfJoin</name>
    <message>
        <source>страница PDF устроена не так, как ожидалось (байт %1)</source>
        <translation>a PDF page is not made as expected (byte %1)</translation>
    </message>
</context>
<context>
    <name>PictureCommands</name>
    <message>
        <source>На конверте нет картинки.</source>
        <translation>The sleeve has no picture.</translation>
    </message>
    <message>
        <source>нет такого файла или нет прав на чтение</source>
        <translation>no such file, or no permission to read it</translation>
    </message>
    <message>
        <source>Картинка печатается с разрешением %1 dpi, меньше 150: на бумаге она будет нечёткой.</source>
        <translation>The picture prints at %1 dpi, less than 150: it will look blurred on paper.</translation>
    </message>
</context>
<context>
    <name>PictureText</name>
    <message>
        <source>Картинка в «%1» не прочитана, ошибка в строке %2: %3.</source>
        <translation>The picture in “%1” was not read, error in line %2: %3.</translation>
    </message>
    <message>
        <source>место картинки не названо</source>
        <translation>the picture&apos;s place is not named</translation>
    </message>
    <message>
        <source>вид картинки не «fit» и не «fill»</source>
        <translation>the picture&apos;s mode is neither “fit” nor “fill”</translation>
    </message>
    <message>
        <source>прямоугольник картинки не из четырёх чисел с шириной и высотой больше нуля</source>
        <translation>the picture&apos;s rectangle is not four numbers with a width and height above zero</translation>
    </message>
    <message>
        <source>размер картинки не от 1 байта до 16 МиБ</source>
        <translation>the picture&apos;s size is not from 1 byte to 16 MiB</translation>
    </message>
    <message>
        <source>данные картинки не в base64</source>
        <translation>the picture&apos;s data is not base64</translation>
    </message>
    <message>
        <source>данные картинки повреждены: не сходятся размер или SHA-256</source>
        <translation>the picture&apos;s data is damaged: its size or SHA-256 does not match</translation>
    </message>
    <message>
        <source>нет ключа «%1»</source>
        <translation>the key “%1” is missing</translation>
    </message>
</context>
<context>
    <name>PlayerPlaylist</name>
    <message>
        <source>Плейлист «%1», строка %2: %3</source>
        <translation>Playlist “%1”, line %2: %3</translation>
    </message>
    <message>
        <source>это XML, но не плейлист XSPF (корневой элемент «%1»).</source>
        <translation>this is XML but no XSPF playlist (root element “%1”).</translation>
    </message>
    <message>
        <source>XML-файл повреждён (%1).</source>
        <translation>the XML file is damaged (%1).</translation>
    </message>
    <message>
        <source>в строке есть управляющие символы: это не текст плейлиста.</source>
        <translation>the line holds control characters: this is no playlist text.</translation>
    </message>
    <message>
        <source>Плейлист «%1»: в нём нет ни одной записи.</source>
        <translation>Playlist “%1”: it holds no entry at all.</translation>
    </message>
    <message>
        <source>у элемента XML больше %1 атрибутов.</source>
        <translation>an XML element with more than %1 attributes.</translation>
    </message>
</context>
<context>
    <name>PlaylistImport</name>
    <message>
        <source>Плейлист «%1», строка %2: после длительности трека нет запятой.</source>
        <translation>Playlist “%1”, line %2: no comma after the track length.</translation>
    </message>
    <message>
        <source>Плейлист «%1», строка %2: длительность трека «%3» не является целым числом.</source>
        <translation>Playlist “%1”, line %2: the track length “%3” is not a whole number.</translation>
    </message>
    <message>
        <source>Плейлист «%1» не открыт: %2.</source>
        <translation>The playlist “%1” was not opened: %2.</translation>
    </message>
    <message>
        <source>Заголовок файла не соответствует playlisty Winampa</source>
        <translation>The file header is not that of a Winamp playlist</translation>
    </message>
    <message>
        <source>Плейлист «%1», строка %2: %3.</source>
        <translation>Playlist “%1”, line %2: %3.</translation>
    </message>
</context>
<context>
    <name>PrintJob</name>
    <message>
        <source>Не удалось нарисовать страницу для принтера «%1».</source>
        <translation>Could not draw the page for printer “%1”.</translation>
    </message>
    <message>
        <source>Калибровка принтера</source>
        <translation>Printer calibration</translation>
    </message>
</context>
<context>
    <name>PrintSystem</name>
    <message>
        <source>Принтер «%1» не принимает задания.</source>
        <translation>Printer “%1” does not accept jobs.</translation>
    </message>
    <message>
        <source>Принтер «%1» не принимает задания: %2.</source>
        <translation>Printer “%1” does not accept jobs: %2.</translation>
    </message>
    <message>
        <source>Принтер «%1» остановлен: задание не отправлено.</source>
        <translation>Printer “%1” is stopped: the job was not sent.</translation>
    </message>
    <message>
        <source>Принтер «%1» остановлен (%2): задание не отправлено.</source>
        <translation>Printer “%1” is stopped (%2): the job was not sent.</translation>
    </message>
    <message>
        <source>Принтер не найден: в системе нет принтера по умолчанию.</source>
        <translation>No printer found: the system has no default printer.</translation>
    </message>
    <message>
        <source>Принтер «%1» не найден.</source>
        <translation>Printer “%1” not found.</translation>
    </message>
    <message>
        <source>Принтер «%1» отказался от задания: %2.</source>
        <translation>Printer “%1” refused the job: %2.</translation>
    </message>
    <message>
        <source>Не удалось отправить задание на принтер «%1»: %2.</source>
        <translation>Could not send the job to printer “%1”: %2.</translation>
    </message>
    <message>
        <source>Принтер не найден: в системе нет ни одного принтера.</source>
        <translation>No printer found: the system has no printer at all.</translation>
    </message>
    <message>
        <source>Печать недоступна: не удалось загрузить библиотеку печати CUPS (%1).</source>
        <translation>Printing is unavailable: the CUPS print library could not be loaded (%1).</translation>
    </message>
</context>
<context>
    <name>PrinterCorrection</name>
    <message>
        <source>Сдвиг должен быть от -%1 до %1 мм.</source>
        <translation>A shift must lie between -%1 and %1 mm.</translation>
    </message>
    <message>
        <source>Длина линии должна быть от %1 до %2 мм.</source>
        <translation>A line length must lie between %1 and %2 mm.</translation>
    </message>
</context>
<context>
    <name>RegistryStore</name>
    <message>
        <source>Хранилище настроек «%1» повреждено.</source>
        <translation>The settings store “%1” is damaged.</translation>
    </message>
    <message>
        <source>Значение «%1» в хранилище настроек не является строкой.</source>
        <translation>The value “%1” in the settings store is not a string.</translation>
    </message>
    <message>
        <source>Не удалось записать значение «%1» в «%2».</source>
        <translation>Cannot write the value “%1” to “%2”.</translation>
    </message>
    <message>
        <source>Значение «%1» в хранилище настроек должно быть 0 или 1, а не «%2».</source>
        <translation>The value “%1” in the settings store must be 0 or 1, not “%2”.</translation>
    </message>
    <message>
        <source>Хранилище настроек «%1» не прочитано: %2.</source>
        <translation>The settings store “%1” was not read: %2.</translation>
    </message>
    <message>
        <source>Поправка принтера «%1» в хранилище настроек повреждена: «%2».</source>
        <translation>The correction of printer “%1” in the settings store is damaged: “%2”.</translation>
    </message>
</context>
<context>
    <name>ScanTransfer</name>
    <message>
        <source>В поле «Общее количество» должно стоять целое число, а не «%1».</source>
        <translation>The “Total” field must hold a whole number, not “%1”.</translation>
    </message>
</context>
<context>
    <name>ScannerSettings</name>
    <message>
        <source>Настройка сканера не сохранена в «%1»: %2.</source>
        <translation>The scanner setting was not saved to “%1”: %2.</translation>
    </message>
</context>
<context>
    <name>ScannerWindow</name>
    <message>
        <source>Сканирование...</source>
        <translation>Scanning...</translation>
    </message>
    <message>
        <source>Общее количество:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>Уровень сканирования директорий</source>
        <translation>Folder levels to scan</translation>
    </message>
    <message>
        <source>Файлы</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Скрытые</source>
        <translation>Hidden</translation>
    </message>
    <message>
        <source>Системные</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Только чтение</source>
        <translation>Read-only</translation>
    </message>
    <message>
        <source>Добавить все</source>
        <translation>Add all</translation>
    </message>
    <message>
        <source>Дописывать</source>
        <translation>Append</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Расширение(без точки)</source>
        <translation>Extension (no dot)</translation>
    </message>
    <message>
        <source>Путь</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Обзор</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Передать в оба столбца</source>
        <translation>Transfer to both columns</translation>
    </message>
    <message>
        <source>Начать ...</source>
        <translation>Start ...</translation>
    </message>
    <message>
        <source>Передать</source>
        <translation>Transfer</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Укажите путь</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>Названия из тегов</source>
        <translation>Titles from tags</translation>
    </message>
    <message>
        <source>Кодировка 8-битных тегов</source>
        <translation>Encoding of 8-bit tags</translation>
    </message>
    <message>
        <source>Определять</source>
        <translation>Detect</translation>
    </message>
    <message>
        <source>Окончание имени файла, любой длины и в любом регистре: flac, ogg. Несколько масок через «;», «,» или пробел: ogg;flac. Маска с «-» впереди исключает: flac -концерт.flac. «*» — все файлы, пустая маска — ни одного.</source>
        <translation>The end of a file name, of any length and in any case: flac, ogg. Several masks separated by “;”, “,” or spaces: ogg;flac. A mask with “-” in front keeps files out: flac -live.flac. “*” takes every file, an empty mask none.</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Параметры</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Регистрация файлов</source>
        <translation>File registration</translation>
    </message>
    <message>
        <source>Файлы  *.tnl (требуется перезагрузка)</source>
        <translation>Files  *.tnl (restart needed)</translation>
    </message>
    <message>
        <source>Снять регистрацию</source>
        <translation>Unregister</translation>
    </message>
    <message>
        <source>Зарегистрировать</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Шаблон</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>По умолчанию</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Другой</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Обзор</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Язык интерфейса</source>
        <translation>Interface language</translation>
    </message>
    <message>
        <source>Другой язык вступает в силу при следующем запуске программы</source>
        <translation>Another language takes effect at the next start of the program</translation>
    </message>
    <message>
        <source>Как в системе</source>
        <translation>System default</translation>
    </message>
    <message>
        <source>Язык интерфейса сменится при следующем запуске программы.</source>
        <translation>The interface language changes at the next start of the program.</translation>
    </message>
    <message>
        <source>Уменьшать шрифт, чтобы текст помещался в ячейку</source>
        <translation>Shrink the font so that text fits its cell</translation>
    </message>
    <message>
        <source>Спрашивать, увеличить ли число строк под длинный список</source>
        <translation>Ask whether to increase the row count for a long list</translation>
    </message>
    <message>
        <source>Бумага</source>
        <translation>Paper</translation>
    </message>
    <message>
        <source>На какой бумаге печатать и экспортировать в PDF; конверт всегда сохраняет свой размер</source>
        <translation>The paper to print and export to PDF on; the sleeve always keeps its size</translation>
    </message>
    <message>
        <source>Как у принтера</source>
        <translation>As the printer</translation>
    </message>
</context>
<context>
    <name>Sheet</name>
    <message>
        <source>Недопустимое число строк листа: %1.</source>
        <translation>Invalid number of sheet rows: %1.</translation>
    </message>
    <message>
        <source>Недопустимое число столбцов листа: %1.</source>
        <translation>Invalid number of sheet columns: %1.</translation>
    </message>
    <message>
        <source>Ячейка (%1, %2) лежит вне листа.</source>
        <translation>The cell (%1, %2) lies outside the sheet.</translation>
    </message>
    <message>
        <source>Неизвестный способ очистки ячеек: %1.</source>
        <translation>Unknown way of clearing cells: %1.</translation>
    </message>
    <message>
        <source>Неизвестный способ вставки ячеек: %1.</source>
        <translation>Unknown way of inserting cells: %1.</translation>
    </message>
    <message>
        <source>Неизвестный способ удаления ячеек: %1.</source>
        <translation>Unknown way of deleting cells: %1.</translation>
    </message>
    <message>
        <source>Объект %1 уже есть на листе.</source>
        <translation>The sheet already holds object %1.</translation>
    </message>
    <message>
        <source>На листе нет объекта %1.</source>
        <translation>The sheet holds no object %1.</translation>
    </message>
</context>
<context>
    <name>SheetExport</name>
    <message>
        <source>Не удалось записать файл «%1»: %2.</source>
        <translation>Cannot write the file “%1”: %2.</translation>
    </message>
    <message>
        <source>Конверт</source>
        <translation>Sleeve</translation>
    </message>
    <message>
        <source>Разрешение %1 dpi вне пределов 10–2400.</source>
        <translation>The resolution %1 dpi lies outside 10–2400.</translation>
    </message>
    <message>
        <source>Не хватает памяти для рисунка %1 dpi.</source>
        <translation>Not enough memory for a picture at %1 dpi.</translation>
    </message>
    <message>
        <source>Не удалось записать рисунок «%1».</source>
        <translation>Cannot write the picture “%1”.</translation>
    </message>
    <message>
        <source>Файл «%1» должен оканчиваться на .pdf или .png.</source>
        <translation>The file “%1” must end in .pdf or .png.</translation>
    </message>
    <message>
        <source>Конверты</source>
        <translation>Sleeves</translation>
    </message>
    <message>
        <source>Не удалось нарисовать конверт в PDF.</source>
        <translation>Could not draw the sleeve into a PDF.</translation>
    </message>
    <message>
        <source>в нём не было бы ни одной страницы</source>
        <translation>it would have no page</translation>
    </message>
</context>
<context>
    <name>SheetLayout</name>
    <message>
        <source>Число строк %1 вне допустимых пределов от %2 до %3.</source>
        <translation>The row count %1 lies outside the allowed range %2 to %3.</translation>
    </message>
    <message>
        <source>Лист не размечен под количество строк %1: сначала примените его.</source>
        <translation>The sheet is not laid out for the row count %1: apply it first.</translation>
    </message>
    <message>
        <source>Вырез отрежет: %1.</source>
        <translation>The cut-out will cut away: %1.</translation>
    </message>
</context>
<context>
    <name>SheetPicture</name>
    <message>
        <source>Картинка «%1» не взята: %2.</source>
        <translation>The picture “%1” was not taken: %2.</translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>она больше 16 МиБ</source>
        <translation>it is larger than 16 MiB</translation>
    </message>
    <message>
        <source>это не картинка, или картинка такого вида не читается</source>
        <translation>it is no picture, or a picture of a kind that cannot be read</translation>
    </message>
    <message>
        <source>файл обрезан</source>
        <translation>the file is cut short</translation>
    </message>
    <message>
        <source>она не читается (%1)</source>
        <translation>it cannot be read (%1)</translation>
    </message>
    <message>
        <source>она слишком большая: %1 × %2 точек, больше 50 мегапикселей</source>
        <translation>it is too large: %1 × %2 pixels, more than 50 megapixels</translation>
    </message>
    <message>
        <source>чтение картинки остановлено</source>
        <translation>reading the picture was stopped</translation>
    </message>
    <message>
        <source>файл повреждён</source>
        <translation>the file is damaged</translation>
    </message>
    <message>
        <source>у SVG не указан размер</source>
        <translation>the SVG gives no size</translation>
    </message>
</context>
<context>
    <name>SheetView</name>
    <message>
        <source>Лист конверта</source>
        <translation>Sleeve sheet</translation>
    </message>
</context>
<context>
    <name>SleeveCommands</name>
    <message>
        <source>Количество строк должно быть целым числом от %1 до %2, а не «%3».</source>
        <translation>The row count must be a whole number from %1 to %2, not “%3”.</translation>
    </message>
    <message>
        <source>Уменьшение числа строк убрало названия: %1 (вернуть: Ctrl+Z).</source>
        <translation>The smaller row count removed names: %1 (undo: Ctrl+Z).</translation>
    </message>
</context>
<context>
    <name>SleeveError</name>
    <message>
        <source>Не хватило памяти.</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>Непредвиденная ошибка.</source>
        <translation>An unexpected error occurred.</translation>
    </message>
</context>
<context>
    <name>SleeveHistory</name>
    <message>
        <source>изменение списка</source>
        <translation>list change</translation>
    </message>
    <message>
        <source>импорт плейлиста</source>
        <translation>playlist import</translation>
    </message>
    <message>
        <source>импорт CUE</source>
        <translation>CUE import</translation>
    </message>
    <message>
        <source>добавление файлов</source>
        <translation>added files</translation>
    </message>
    <message>
        <source>изменение формата</source>
        <translation>format change</translation>
    </message>
    <message>
        <source>выравнивание</source>
        <translation>alignment</translation>
    </message>
    <message>
        <source>изменение количества строк</source>
        <translation>row count change</translation>
    </message>
    <message>
        <source>отображение сетки</source>
        <translation>grid display</translation>
    </message>
    <message>
        <source>отображение выреза</source>
        <translation>cut-out display</translation>
    </message>
    <message>
        <source>очистка текстов</source>
        <translation>clearing the texts</translation>
    </message>
    <message>
        <source>картинка</source>
        <translation>picture</translation>
    </message>
    <message>
        <source>вид картинки</source>
        <translation>picture mode</translation>
    </message>
    <message>
        <source>перемещение картинки</source>
        <translation>moving the picture</translation>
    </message>
    <message>
        <source>удаление картинки</source>
        <translation>removing the picture</translation>
    </message>
    <message>
        <source>направление текста на корешке</source>
        <translation>spine text direction</translation>
    </message>
    <message>
        <source>размер отверстия</source>
        <translation>hole size</translation>
    </message>
    <message>
        <source>лист наклеек</source>
        <translation>sheet of labels</translation>
    </message>
    <message>
        <source>первая наклейка листа</source>
        <translation>first label of the sheet</translation>
    </message>
</context>
<context>
    <name>StockCommands</name>
    <message>
        <source>Лист наклеек бывает только у наклейки на диск, а не у вида «%1».</source>
        <translation>Only the disc label has a sheet of labels, not the layout “%1”.</translation>
    </message>
    <message>
        <source>На листе «%1» наклейку на диск не напечатать: его наклейки не того размера или не на бумаге.</source>
        <translation>The disc label cannot be printed on the sheet “%1”: its labels are not of its size or not on the paper.</translation>
    </message>
    <message>
        <source>Листа наклеек «%1 %2» в базе нет.</source>
        <translation>The database has no sheet of labels “%1 %2”.</translation>
    </message>
    <message>
        <source>На листе «%1» наклеек %2: начать с наклейки %3 нельзя.</source>
        <translation>The sheet “%1” has %2 labels: it cannot start with label %3.</translation>
    </message>
    <message>
        <source>На обычной бумаге одна наклейка: начать с наклейки %1 нельзя.</source>
        <translation>Plain paper holds one label: it cannot start with label %1.</translation>
    </message>
</context>
<context>
    <name>StockDialog</name>
    <message>
        <source>Лист наклеек</source>
        <translation>Label sheet</translation>
    </message>
    <message>
        <source>Найти лист (марка, номер или описание):</source>
        <translation>Find the sheet (maker, part or description):</translation>
    </message>
    <message>
        <source>например: Avery L6043</source>
        <translation>for instance: Avery L6043</translation>
    </message>
    <message>
        <source>Начать с наклейки</source>
        <translation>Start with label</translation>
    </message>
    <message>
        <source>Файлов и листов базы пропущено: %1.</source>
        <translation>Files and sheets of the database passed over: %1.</translation>
    </message>
    <message>
        <source>Обычная бумага (наклейка посередине листа)</source>
        <translation>Plain paper (the label in the middle of the page)</translation>
    </message>
    <message>
        <source>%1 %2 — %3 — %4, наклеек на листе: %5</source>
        <translation>%1 %2 — %3 — %4, labels a sheet: %5</translation>
    </message>
    <message>
        <source>Наклейка печатается одна, посередине бумаги из настроек.</source>
        <translation>One label is printed, in the middle of the paper of the settings.</translation>
    </message>
    <message>
        <source>Бумага %1 (%2 × %3 мм), наклеек на листе: %4, диаметр %5 мм, отверстие %6 мм.</source>
        <translation>Paper %1 (%2 × %3 mm), labels a sheet: %4, diameter %5 mm, hole %6 mm.</translation>
    </message>
    <message>
        <source>Тот же лист, что %1 %2.</source>
        <translation>The same sheet as %1 %2.</translation>
    </message>
</context>
<context>
    <name>SvgGuard</name>
    <message>
        <source>в SVG есть инструкция «&lt;?%1 …?&gt;», по которой читается файл извне</source>
        <translation>the SVG holds an instruction «&lt;?%1 …?&gt;» that reads a file from outside</translation>
    </message>
    <message>
        <source>в SVG больше %1 элементов</source>
        <translation>the SVG has more than %1 elements</translation>
    </message>
    <message>
        <source>элементы SVG вложены глубже %1 уровней</source>
        <translation>the SVG&apos;s elements are nested deeper than %1 levels</translation>
    </message>
    <message>
        <source>SVG не читается как XML (строка %1: %2)</source>
        <translation>the SVG cannot be read as XML (line %1: %2)</translation>
    </message>
    <message>
        <source>в SVG нет ни одного элемента</source>
        <translation>the SVG has no element</translation>
    </message>
    <message>
        <source>DOCTYPE в SVG объявляет параметрические сущности</source>
        <translation>the SVG&apos;s DOCTYPE declares parameter entities</translation>
    </message>
    <message>
        <source>DOCTYPE в SVG берёт сущность «%1» из файла «%2»</source>
        <translation>the SVG&apos;s DOCTYPE takes the entity «%1» from the file «%2»</translation>
    </message>
    <message>
        <source>DOCTYPE в SVG строит сущность «%1» из разметки или других сущностей</source>
        <translation>the SVG&apos;s DOCTYPE builds the entity «%1» of markup or other entities</translation>
    </message>
    <message>
        <source>стили SVG подключают файл извне (@import)</source>
        <translation>the SVG&apos;s styles take in a file from outside (@import)</translation>
    </message>
    <message>
        <source>стили SVG ссылаются на «%1» вне картинки</source>
        <translation>the SVG&apos;s styles refer to «%1» outside the picture</translation>
    </message>
    <message>
        <source>SVG ссылается на «%1» вне картинки: такие ссылки не открываются</source>
        <translation>the SVG refers to «%1» outside the picture: such references are not opened</translation>
    </message>
    <message>
        <source>картинка внутри SVG не в base64</source>
        <translation>a picture inside the SVG is not in base64</translation>
    </message>
    <message>
        <source>картинка внутри SVG не из тех, что читаются</source>
        <translation>a picture inside the SVG is not of a kind that is read</translation>
    </message>
    <message>
        <source>у картинки внутри SVG не указан размер</source>
        <translation>a picture inside the SVG gives no size</translation>
    </message>
    <message>
        <source>в картинках внутри SVG больше %1 мегапикселей</source>
        <translation>the pictures inside the SVG have more than %1 megapixels</translation>
    </message>
    <message>
        <source>SVG с повторениями (&lt;use&gt;) рисует больше %1 элементов</source>
        <translation>with its repetitions (&lt;use&gt;) the SVG draws more than %1 elements</translation>
    </message>
    <message>
        <source>SVG ссылается сам на себя по кругу</source>
        <translation>the SVG refers to itself in a circle</translation>
    </message>
    <message>
        <source>повторения (&lt;use&gt;) в SVG вложены глубже %1 уровней</source>
        <translation>the SVG&apos;s repetitions (&lt;use&gt;) are nested deeper than %1 levels</translation>
    </message>
    <message>
        <source>сжатый SVG не распаковывается</source>
        <translation>the compressed SVG cannot be inflated</translation>
    </message>
    <message>
        <source>распакованный SVG больше %1 МиБ</source>
        <translation>the inflated SVG is larger than %1 MiB</translation>
    </message>
    <message>
        <source>сжатый SVG обрезан или повреждён</source>
        <translation>the compressed SVG is cut short or damaged</translation>
    </message>
</context>
<context>
    <name>TextLines</name>
    <message>
        <source>текст длиннее %1 знаков, столько ячейка не вмещает</source>
        <translation>a text longer than %1 characters, more than a cell holds</translation>
    </message>
</context>
<context>
    <name>UpDownArrows</name>
    <message>
        <source>Больше</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Меньше</source>
        <translation>Less</translation>
    </message>
</context>
</TS>
