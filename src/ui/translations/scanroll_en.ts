<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>dialogs</name>
    <message>
        <source>Beschreibung:</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <source>Eine Zeile nach oben</source>
        <translation>Move up one row</translation>
    </message>
    <message>
        <source>Eine Zeile nach unten</source>
        <translation>Move down one row</translation>
    </message>
    <message>
        <source>Aus der Liste entfernen</source>
        <translation>Remove from the list</translation>
    </message>
    <message>
        <source>Zur Liste hinzufügen</source>
        <translation>Add to the list</translation>
    </message>
    <message>
        <source>In Liste ersetzen</source>
        <translation>Replace in the list</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Datei-Filter Dialog</source>
        <translation>File Filter Dialog</translation>
    </message>
    <message>
        <source>Filtername</source>
        <translation>Filter name</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Dateifilter</source>
        <translation>File Filters</translation>
    </message>
    <message>
        <source>Filterliste</source>
        <translation>Filter list</translation>
    </message>
</context>
<context>
    <name>messages</name>
    <message>
        <source>Zwischenablage %s kann nicht geöffnet werden</source>
        <translation>Clipboard %s cannot be opened</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>&amp;Wiederholen</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>&amp;Ignorieren</source>
        <translation>&amp;Ignore</translation>
    </message>
    <message>
        <source>&amp;Alle</source>
        <translation>&amp;All</translation>
    </message>
    <message>
        <source>N&amp;ein für alle</source>
        <translation>N&amp;o to All</translation>
    </message>
    <message>
        <source>Ja für a&amp;lle</source>
        <translation>Yes to &amp;All</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Bestätigen</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>window</name>
    <message>
        <source>Erstellen von Dateilisten</source>
        <translation>Create File Lists</translation>
    </message>
    <message>
        <source>Verzeichnis:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Anzeigen:</source>
        <translation>Show:</translation>
    </message>
    <message>
        <source>versteckte Dateien</source>
        <translation>hidden files</translation>
    </message>
    <message>
        <source>Systemdateien</source>
        <translation>system files</translation>
    </message>
    <message>
        <source>nur Verzeichnisse</source>
        <translation>folders only</translation>
    </message>
    <message>
        <source>Verzeichnisse einrücken</source>
        <translation>indent folders</translation>
    </message>
    <message>
        <source>mit Unterverzeichnissen</source>
        <translation>with subfolders</translation>
    </message>
    <message>
        <source>Verzeichnisebenen (-1 = alle)</source>
        <translation>folder levels (-1&#xa0;=&#xa0;all)</translation>
    </message>
    <message>
        <source>Dateiliste:</source>
        <translation>File list:</translation>
    </message>
    <message>
        <source>mit Dateiname</source>
        <translation>with name</translation>
    </message>
    <message>
        <source>mit Dateigröße</source>
        <translation>with size</translation>
    </message>
    <message>
        <source>mit Dateidatum</source>
        <translation>with date</translation>
    </message>
    <message>
        <source>mit Dateiattributen</source>
        <translation>with attributes</translation>
    </message>
    <message>
        <source>Dateigröße</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>binär</source>
        <translation>binary</translation>
    </message>
    <message>
        <source>dezimal</source>
        <translation>decimal</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Liste als Datei speichern</source>
        <translation>Save the list as a file</translation>
    </message>
    <message>
        <source>Liste in die Zwischenablage kopieren</source>
        <translation>Copy the list to the clipboard</translation>
    </message>
    <message>
        <source>Dateifilter bearbeiten</source>
        <translation>Edit the file filters</translation>
    </message>
    <message>
        <source>Programm beenden</source>
        <translation>Quit the program</translation>
    </message>
    <message>
        <source>Vorschau aktualisieren</source>
        <translation>Refresh the preview</translation>
    </message>
    <message>
        <source>Suche abgebrochen</source>
        <translation>Search stopped</translation>
    </message>
    <message>
        <source> (Fortsetzung)</source>
        <translation> (continued)</translation>
    </message>
    <message>
        <source>Seite %1 von %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Drucken…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>Als PDF speichern…</source>
        <translation>Save as PDF…</translation>
    </message>
    <message>
        <source>Als CSV speichern…</source>
        <translation>Save as CSV…</translation>
    </message>
    <message>
        <source>Summen je Verzeichnis</source>
        <translation>Totals per folder</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Als HTML speichern…</source>
        <translation>Save as HTML…</translation>
    </message>
    <message>
        <source>.gitignore beachten</source>
        <translation>Respect .gitignore</translation>
    </message>
    <message>
        <source>Auf einem Dateisystem bleiben</source>
        <translation>Stay on one file system</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Verzeichnisse</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>Dateien</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Dateifilter</source>
        <translation>File filter</translation>
    </message>
    <message>
        <source>Breite des Dateinamens</source>
        <translation>Width of the file name</translation>
    </message>
    <message>
        <source>Breite der Dateigröße</source>
        <translation>Width of the file size</translation>
    </message>
    <message>
        <source>Breite des Dateidatums</source>
        <translation>Width of the file date</translation>
    </message>
    <message>
        <source>Breite der Dateiattribute</source>
        <translation>Width of the file attributes</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Die Liste, wie sie gespeichert, kopiert und gedruckt wird</source>
        <translation>The listing as it is saved, copied and printed</translation>
    </message>
    <message>
        <source>Spaltenlineal</source>
        <translation>Column ruler</translation>
    </message>
    <message>
        <source>Die Zeichenspalten der Vorschau, jede zehnte mit ihrer Zahl</source>
        <translation>The character columns of the preview, every tenth with its number</translation>
    </message>
    <message>
        <source>Summen mit Unterverzeichnissen</source>
        <translation>Totals with subfolders</translation>
    </message>
    <message>
        <source>alle (*.*)</source>
        <translation>all (*.*)</translation>
    </message>
</context>
</TS>
