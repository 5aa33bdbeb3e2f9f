<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Configuration</name>
    <message>
        <source>Configuration</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Bandwidth limit</source>
        <translation>Bandbreitenbegrenzung</translation>
    </message>
    <message>
        <source>Enter the bandwidth limit (0 to 1024)</source>
        <translation>Geben Sie die Bandbreitenbegrenzung ein (0 bis 1024)</translation>
    </message>
    <message>
        <source>Select th unit of bandwidth limit in Bytes, KiloBytes, MegaBytes, GigaBytes or PetaBytes</source>
        <translation>Wählen Sie die Einheit der Bandbreitenbegrenzung: Bytes, Kilobytes, Megabytes, Gigabytes oder Petabytes</translation>
    </message>
    <message>
        <source>Toolbar view</source>
        <extracomment>Label of the choice of how the tool bar shows its buttons: icons, text, or both</extracomment>
        <translation>Textposition</translation>
    </message>
    <message>
        <source>Icon only</source>
        <translation>Nur Symbole</translation>
    </message>
    <message>
        <source>Text only</source>
        <translation>Nur Text</translation>
    </message>
    <message>
        <source>Text beside icon</source>
        <translation>Text neben Symbolen</translation>
    </message>
    <message>
        <source>Text under icon</source>
        <translation>Text unter Symbolen</translation>
    </message>
    <message>
        <source>Text follow style</source>
        <extracomment>The tool bar shows its buttons as the desktop&apos;s style prefers</extracomment>
        <translation>Dem Stil folgen</translation>
    </message>
    <message>
        <source>Automatic saving of download queue</source>
        <translation>Automatisches Speichern der Download-Warteschlange</translation>
    </message>
    <message>
        <source>Auto save download queue</source>
        <translation>Download-Warteschlange automatisch speichern</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>Hauptfenster</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Enter server&apos;s URL</source>
        <translation>Geben Sie die Adresse des Servers ein</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Enter rsync port on server</source>
        <translation>Geben Sie den rsync-Port des Servers ein</translation>
    </message>
    <message>
        <source>Press button to connect to rsync server</source>
        <translation>Klicken Sie hier, um sich mit dem rsync-Server zu verbinden</translation>
    </message>
    <message>
        <source>Connection</source>
        <extracomment>Button that connects to the server</extracomment>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Return</source>
        <extracomment>Key name of the shortcut: keep it as it is</extracomment>
        <translation>Return</translation>
    </message>
    <message>
        <source>Click to view the list of files of this folder</source>
        <translation>Klicken Sie, um die Dateien dieses Ordners anzuzeigen</translation>
    </message>
    <message>
        <source>Click to add to download queue</source>
        <translation>Klicken Sie auf eine Datei, um sie zur Download-Warteschlange hinzuzufügen</translation>
    </message>
    <message>
        <source>Click on file to stop downloading</source>
        <translation>Klicken Sie auf eine Datei, um ihren Download abzubrechen</translation>
    </message>
    <message>
        <source>%p%</source>
        <extracomment>Percentage on the progress bar: %p is replaced by the number</extracomment>
        <translation>%p&#xa0;%</translation>
    </message>
    <message>
        <source>toolBar</source>
        <extracomment>Name of the tool bar</extracomment>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Change save folder</source>
        <extracomment>Tool bar button: keep it short</extracomment>
        <translation>Speicherordner</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>Über Qt</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Click on menu button to download the entire folder</source>
        <translation>Klicken Sie auf diesen Menüeintrag, um den ganzen Ordner herunterzuladen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Terminate the program</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <extracomment>Key names of the shortcut: keep them as they are</extracomment>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>hidden service</source>
        <extracomment>Tool bar button: asks for the name of a module the server does not list</extracomment>
        <translation>Versteckter Dienst</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>kB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>PB</source>
        <translation>PB</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>KB/s</source>
        <translation>kB/s</translation>
    </message>
    <message>
        <source>MB/s</source>
        <translation>MB/s</translation>
    </message>
    <message>
        <source>GB/s</source>
        <translation>GB/s</translation>
    </message>
    <message>
        <source>TB/s</source>
        <translation>TB/s</translation>
    </message>
    <message>
        <source>PB/s</source>
        <translation>PB/s</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Client for rsync server&lt;/h2&gt;</source>
        <translation>&lt;h2&gt;Client für rsync-Server&lt;/h2&gt;</translation>
    </message>
    <message>
        <source>You click on file to enqueue it, and Brevoli Download one file a time</source>
        <translation>Klicken Sie auf eine Datei, um sie zur Download-Warteschlange hinzuzufügen; Brevoli lädt die Dateien nacheinander herunter.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>The server address is not valid: </source>
        <extracomment>Followed by the address as the user typed it</extracomment>
        <translation>Die Serveradresse ist ungültig: </translation>
    </message>
    <message>
        <source> Request</source>
        <extracomment>Ends the title of an input dialog, after the program&apos;s name</extracomment>
        <translation> – Anfrage</translation>
    </message>
    <message>
        <source>Hidden service name</source>
        <translation>Name des versteckten Dienstes</translation>
    </message>
    <message>
        <source>Select the user you want to connect with or enter a new one</source>
        <translation>Wählen Sie den Benutzer, mit dem Sie sich verbinden möchten, oder geben Sie einen neuen ein</translation>
    </message>
    <message>
        <source>Enter password</source>
        <translation>Geben Sie das Passwort ein</translation>
    </message>
    <message>
        <source>Dir</source>
        <extracomment>Type column of a folder</extracomment>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>File is partially downloaded. Do you want to resume download ? if no, the file will be deleted from destination directory</source>
        <translation>Die Datei wurde teilweise heruntergeladen. Möchten Sie den Download fortsetzen? Wenn Sie „Nein“ wählen, wird die Datei aus dem Zielordner gelöscht.</translation>
    </message>
    <message>
        <source>File is already downloaded. Do you want to reload it ? The old file will be deleted</source>
        <translation>Die Datei wurde bereits heruntergeladen. Möchten Sie sie erneut herunterladen? Die alte Datei wird gelöscht.</translation>
    </message>
    <message>
        <source>An older copy of %1 is in the save folder (%2 bytes, %3). Do you want to fetch the newer one (%4 bytes)? It replaces the older copy once it is whole.</source>
        <extracomment>%1 is a file name, %2 and %4 sizes in bytes, %3 the older copy&apos;s date</extracomment>
        <translation>Eine ältere Kopie von %1 liegt im Zielordner (%2 Bytes, %3). Möchten Sie die neuere herunterladen (%4 Bytes)? Sie ersetzt die ältere Kopie, sobald sie vollständig ist.</translation>
    </message>
    <message>
        <source>File is already downloading</source>
        <translation>Die Datei wird bereits heruntergeladen.</translation>
    </message>
    <message>
        <source>Starting downloading
</source>
        <extracomment>Notification; the path of the file follows on the next line</extracomment>
        <translation>Download wird gestartet
</translation>
    </message>
    <message>
        <source>Do you want to stop downloading and delete this file from download queue ?</source>
        <translation>Möchten Sie den Download abbrechen und diese Datei aus der Download-Warteschlange entfernen?</translation>
    </message>
    <message>
        <source>Do you want to delete this file from download queue ?</source>
        <translation>Möchten Sie diese Datei aus der Download-Warteschlange entfernen?</translation>
    </message>
    <message>
        <source>finished</source>
        <extracomment>Completes “Download ” in the notification of a finished transfer</extracomment>
        <translation>abgeschlossen</translation>
    </message>
    <message>
        <source>Rsync process crashed</source>
        <translation>Der rsync-Prozess ist abgestürzt.</translation>
    </message>
    <message>
        <source>stopped by user</source>
        <extracomment>Completes “Download ” in the notification of a transfer the user stopped</extracomment>
        <translation>vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>
Do you want to retry?</source>
        <extracomment>Follows the explanation of why rsync failed</extracomment>
        <translation>
Möchten Sie es erneut versuchen?</translation>
    </message>
    <message>
        <source>Download </source>
        <extracomment>Notification, completed by “finished”, “failed” or “stopped by user”; the path of the file follows on the next line</extracomment>
        <translation>Download </translation>
    </message>
    <message>
        <source>No save folder was chosen, so this download was removed from the queue:
</source>
        <extracomment>The download that was removed follows on the next line</extracomment>
        <translation>Es wurde kein Speicherordner gewählt, daher wurde dieser Download aus der Warteschlange entfernt:
</translation>
    </message>
    <message>
        <source>No save folder was chosen for %1, so the interrupted downloads were not restored. They will be offered again at the next start.</source>
        <extracomment>%1 is the server and module of the interrupted downloads</extracomment>
        <translation>Für %1 wurde kein Speicherordner gewählt, daher wurden die unterbrochenen Downloads nicht wiederhergestellt. Sie werden beim nächsten Start erneut angeboten.</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>The program will keep running in the system tray. To terminate the program, choose &lt;b&gt;Quit&lt;/b&gt; in the context menu of the system tray entry.</source>
        <extracomment>“Quit” is the entry “&amp;Quit” of the tray icon&apos;s menu</extracomment>
        <translation>Das Programm läuft im Systemabschnitt der Kontrollleiste weiter. Um es zu beenden, wählen Sie &lt;b&gt;Beenden&lt;/b&gt; im Kontextmenü seines Symbols.</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>Autor:</translation>
    </message>
    <message>
        <source>EMail:</source>
        <translation>E-Mail:</translation>
    </message>
    <message>
        <source>Source code:</source>
        <translation>Quellcode:</translation>
    </message>
    <message>
        <source>Don&apos;t show this again ?</source>
        <extracomment>Check box of the note shown when the window closes to the system tray</extracomment>
        <translation>Diese Meldung nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>application</source>
        <extracomment>Kind of file in the Type column: programs and data of other kinds (PDF, archives…)</extracomment>
        <translation>Anwendung</translation>
    </message>
    <message>
        <source>audio</source>
        <extracomment>Kind of file in the Type column</extracomment>
        <translation>Audio</translation>
    </message>
    <message>
        <source>chemical</source>
        <extracomment>Kind of file in the Type column: chemical data</extracomment>
        <translation>Chemie</translation>
    </message>
    <message>
        <source>font</source>
        <extracomment>Kind of file in the Type column: a font file</extracomment>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>image</source>
        <extracomment>Kind of file in the Type column</extracomment>
        <translation>Bild</translation>
    </message>
    <message>
        <source>inode</source>
        <extracomment>Kind of file in the Type column: special file-system entries</extracomment>
        <translation>Inode</translation>
    </message>
    <message>
        <source>message</source>
        <extracomment>Kind of file in the Type column: e-mail and news messages</extracomment>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>model</source>
        <extracomment>Kind of file in the Type column: 3D models</extracomment>
        <translation>3D-Modell</translation>
    </message>
    <message>
        <source>multipart</source>
        <extracomment>Kind of file in the Type column: messages of several parts</extracomment>
        <translation>Mehrteilig</translation>
    </message>
    <message>
        <source>text</source>
        <extracomment>Kind of file in the Type column</extracomment>
        <translation>Text</translation>
    </message>
    <message>
        <source>video</source>
        <extracomment>Kind of file in the Type column</extracomment>
        <translation>Video</translation>
    </message>
    <message>
        <source>Licence:</source>
        <translation>Lizenz:</translation>
    </message>
    <message>
        <source>GNU General Public License, version 3 or later</source>
        <translation>GNU General Public License, Version 3 oder später</translation>
    </message>
    <message>
        <source>The server refused the anonymous login for the module %1.</source>
        <translation>Der Server hat die anonyme Anmeldung für das Modul „%1“ abgelehnt.</translation>
    </message>
    <message>
        <source>The server refused the user %1 for the module %2.</source>
        <translation>Der Server hat den Benutzer „%1“ für das Modul „%2“ abgelehnt.</translation>
    </message>
    <message>
        <source>Name or address of the rsync server</source>
        <translation>Name oder Adresse des rsync-Servers</translation>
    </message>
    <message>
        <source>Port of the rsync server</source>
        <translation>Port des rsync-Servers</translation>
    </message>
    <message>
        <source>Modules</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>Modules the server offers. Return lists the files of the chosen module.</source>
        <translation>Vom Server angebotene Module. Die Eingabetaste listet die Dateien des gewählten Moduls auf.</translation>
    </message>
    <message>
        <source>Files and folders</source>
        <translation>Dateien und Ordner</translation>
    </message>
    <message>
        <source>Files and folders of the module. Return opens a folder or queues a file; Ctrl+D queues a whole folder.</source>
        <translation>Dateien und Ordner des Moduls. Die Eingabetaste öffnet einen Ordner oder reiht eine Datei in die Warteschlange ein; Strg+D reiht einen ganzen Ordner ein.</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Download queue</source>
        <translation>Download-Warteschlange</translation>
    </message>
    <message>
        <source>Files waiting to be downloaded, the first one downloading. Return asks whether to remove a file, Delete whether to remove the selected ones; Ctrl+Home, Ctrl+Up, Ctrl+Down and Ctrl+End move them.</source>
        <translation>Dateien, die auf den Download warten; die erste wird gerade heruntergeladen. Eingabetaste fragt, ob eine Datei entfernt werden soll, Entf, ob die ausgewählten entfernt werden sollen; Strg+Pos1, Strg+Hoch, Strg+Runter und Strg+Ende verschieben sie.</translation>
    </message>
    <message>
        <source>Download progress</source>
        <translation>Download-Fortschritt</translation>
    </message>
    <message>
        <source>Progress of the file being downloaded</source>
        <translation>Fortschritt der Datei, die gerade heruntergeladen wird</translation>
    </message>
    <message>
        <source>Ctrl+,</source>
        <translation>Ctrl+,</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>tool tip: what the action does, then its key</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>failed</source>
        <extracomment>Completes “Download ” in the notification of a transfer that failed</extracomment>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>rsync stopped unexpectedly.</source>
        <translation>rsync wurde unerwartet beendet.</translation>
    </message>
    <message>
        <source>Brevoli could not read what rsync printed.</source>
        <translation>Brevoli konnte die Ausgabe von rsync nicht lesen.</translation>
    </message>
    <message>
        <source>Brevoli could not write to rsync.</source>
        <translation>Brevoli konnte nicht an rsync schreiben.</translation>
    </message>
    <message>
        <source>rsync failed for an unknown reason.</source>
        <translation>rsync ist aus unbekanntem Grund fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Filter result</source>
        <translation>Filterergebnis</translation>
    </message>
    <message>
        <source>Says when no name in the folders opened so far matches the filter</source>
        <translation>Meldet, wenn kein Name in den bisher geöffneten Ordnern zum Filter passt</translation>
    </message>
    <message>
        <source>Filter the folders opened so far</source>
        <extracomment>Placeholder of the box that filters the listing</extracomment>
        <translation>Bisher geöffnete Ordner filtern</translation>
    </message>
    <message>
        <source>Shows only the rows whose names contain this text, in the folders opened so far</source>
        <translation>Zeigt nur die Zeilen, deren Name diesen Text enthält, in den bisher geöffneten Ordnern</translation>
    </message>
    <message>
        <source>No name in the opened folders matches “%1”. Open a folder to search in it.</source>
        <translation>Kein Name in den geöffneten Ordnern passt zu „%1“. Öffnen Sie einen Ordner, um darin zu suchen.</translation>
    </message>
    <message>
        <source>The Brevoli team</source>
        <translation>Das Brevoli-Team</translation>
    </message>
    <message>
        <source>the Brevoli project&apos;s issue tracker</source>
        <translation>der Issue-Tracker des Brevoli-Projekts</translation>
    </message>
    <message>
        <source>Downloads were interrupted when Brevoli last ended.

Yes: resume them now.
No: keep them for the next start, without downloading now.
Delete: clear the list of interrupted downloads.</source>
        <extracomment>“Yes”, “No” and “Delete” are the names of the box&apos;s buttons</extracomment>
        <translation>Beim letzten Beenden von Brevoli wurden Downloads unterbrochen.

Ja: sie jetzt fortsetzen.
Nein: sie für den nächsten Start behalten, ohne jetzt herunterzuladen.
Löschen: die Liste der unterbrochenen Downloads leeren.</translation>
    </message>
    <message>
        <source>Quit Brevoli?

Yes: stop downloading and quit. The download queue is kept and offered again at the next start.
No: go on downloading.</source>
        <extracomment>“Yes” and “No” are the names of the box&apos;s buttons</extracomment>
        <translation>Brevoli beenden?

Ja: den Download abbrechen und beenden. Die Download-Warteschlange bleibt erhalten und wird beim nächsten Start wieder angeboten.
Nein: weiter herunterladen.</translation>
    </message>
    <message>
        <source>Quit Brevoli?

Yes: stop downloading and quit, without saving the download queue.
Save: save the download queue for the next start, stop downloading and quit.
No: go on downloading.</source>
        <extracomment>The quit question when the queue is not saved automatically; “Yes”, “Save” and “No” are the names of the box&apos;s buttons</extracomment>
        <translation>Brevoli beenden?

Ja: den Download abbrechen und beenden, ohne die Download-Warteschlange zu speichern.
Speichern: die Download-Warteschlange für den nächsten Start speichern, den Download abbrechen und beenden.
Nein: weiter herunterladen.</translation>
    </message>
    <message>
        <source>The server %2 has no module named %1, so it was not added.</source>
        <extracomment>%1 is the module name typed, %2 the server</extracomment>
        <translation>Der Server %2 hat kein Modul namens %1, daher wurde es nicht hinzugefügt.</translation>
    </message>
    <message>
        <source>Upload files…</source>
        <extracomment>Tool bar button and menu entry: opens a chooser of local files</extracomment>
        <translation>Dateien hochladen…</translation>
    </message>
    <message>
        <source>Send local files into the selected folder of the module</source>
        <translation>Sendet lokale Dateien in den gewählten Ordner des Moduls</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <extracomment>Key names of the shortcut: keep them as they are</extracomment>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Upload a folder…</source>
        <extracomment>Tool bar button and menu entry: opens a chooser of a local folder</extracomment>
        <translation>Ordner hochladen…</translation>
    </message>
    <message>
        <source>Send a local folder and all it holds into the selected folder of the module</source>
        <translation>Sendet einen lokalen Ordner mit seinem ganzen Inhalt in den gewählten Ordner des Moduls</translation>
    </message>
    <message>
        <source>Ctrl+Shift+U</source>
        <extracomment>Key names of the shortcut: keep them as they are</extracomment>
        <translation>Ctrl+Shift+U</translation>
    </message>
    <message>
        <source>Starting upload
</source>
        <extracomment>Notification; the local file or folder follows on the next line</extracomment>
        <translation>Upload wird gestartet
</translation>
    </message>
    <message>
        <source>Upload </source>
        <extracomment>Notification, completed by “finished”, “failed” or “stopped by user”; the local file or folder follows on the next line</extracomment>
        <translation>Upload </translation>
    </message>
    <message>
        <source>Upload %1 to %2</source>
        <extracomment>A queue row: %1 is the local file or folder, %2 the server, module and folder it goes to</extracomment>
        <translation>Upload von %1 nach %2</translation>
    </message>
    <message>
        <source>Upload files</source>
        <extracomment>Tool bar button: keep it short</extracomment>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Upload folder</source>
        <extracomment>Tool bar button: keep it short</extracomment>
        <translation>Ordner senden</translation>
    </message>
    <message>
        <source>This download failed:
%1
Retry puts it back in the queue, Remove takes it out of the queue, Cancel leaves it as it is.</source>
        <extracomment>%1 is why the download failed</extracomment>
        <translation>Dieser Download ist fehlgeschlagen:
%1
Wiederholen stellt ihn wieder in die Warteschlange, Entfernen nimmt ihn aus der Warteschlange, Abbrechen lässt ihn, wie er ist.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>%1/s</source>
        <extracomment>Speed of a folder&apos;s transfer, after the amount per second (as in &quot;1.20 MB/s&quot;)</extracomment>
        <translation>%1/s</translation>
    </message>
    <message>
        <source>%1 left</source>
        <extracomment>Time left of a folder&apos;s transfer, in minutes and seconds</extracomment>
        <translation>noch %1</translation>
    </message>
    <message>
        <source>%1%</source>
        <extracomment>How far the transfer of one file is</extracomment>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>%1 of %2 files</source>
        <extracomment>Files of a folder&apos;s transfer: done of all</extracomment>
        <translation>%1 von %2 Dateien</translation>
    </message>
    <message>
        <source>%1 of %2 files found so far</source>
        <extracomment>Files of a folder&apos;s transfer: done of those rsync has found so far</extracomment>
        <translation>%1 von %2 bisher gefundenen Dateien</translation>
    </message>
    <message>
        <source>Downloading %1
%2</source>
        <extracomment>Tray icon&apos;s tool tip: the item being downloaded, then how far it is</extracomment>
        <translation>Herunterladen von %1
%2</translation>
    </message>
    <message>
        <source>1 file of the folder did not arrive:</source>
        <extracomment>Followed by rsync&apos;s own line about that file</extracomment>
        <translation>1 Datei des Ordners ist nicht angekommen:</translation>
    </message>
    <message>
        <source>%1 files of the folder did not arrive:</source>
        <extracomment>Followed by rsync&apos;s own lines about the first few of those files</extracomment>
        <translation>%1 Dateien des Ordners sind nicht angekommen:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <extracomment>After the first few files that did not arrive: how many others did not</extracomment>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>Quit Brevoli?

Yes: stop uploading and quit. The queue is kept and offered again at the next start.
No: go on uploading.</source>
        <extracomment>“Yes” and “No” are the names of the box&apos;s buttons</extracomment>
        <translation>Brevoli beenden?

Ja: den Upload abbrechen und beenden. Die Warteschlange bleibt erhalten und wird beim nächsten Start wieder angeboten.
Nein: weiter hochladen.</translation>
    </message>
    <message>
        <source>Quit Brevoli?

Yes: stop uploading and quit, without saving the queue.
Save: save the queue for the next start, stop uploading and quit.
No: go on uploading.</source>
        <extracomment>The quit question when the queue is not saved automatically; “Yes”, “Save” and “No” are the names of the box&apos;s buttons</extracomment>
        <translation>Brevoli beenden?

Ja: den Upload abbrechen und beenden, ohne die Warteschlange zu speichern.
Speichern: die Warteschlange für den nächsten Start speichern, den Upload abbrechen und beenden.
Nein: weiter hochladen.</translation>
    </message>
    <message>
        <source>Do you want to stop uploading and delete this item from the queue?</source>
        <translation>Möchten Sie den Upload abbrechen und diesen Eintrag aus der Warteschlange entfernen?</translation>
    </message>
    <message>
        <source>This upload failed:
%1
Retry puts it back in the queue, Remove takes it out of the queue, Cancel leaves it as it is.</source>
        <extracomment>%1 is why the upload failed</extracomment>
        <translation>Dieser Upload ist fehlgeschlagen:
%1
Wiederholen stellt ihn wieder in die Warteschlange, Entfernen nimmt ihn aus der Warteschlange, Abbrechen lässt ihn, wie er ist.</translation>
    </message>
    <message>
        <source>Do you want to delete this item from the queue?</source>
        <translation>Möchten Sie diesen Eintrag aus der Warteschlange entfernen?</translation>
    </message>
    <message>
        <source>Uploading %1
%2</source>
        <extracomment>Tray icon&apos;s tool tip: the local file or folder being uploaded, then how far it is</extracomment>
        <translation>Upload von %1
%2</translation>
    </message>
    <message>
        <source>Transfers that had failed were in the queue when Brevoli last ended.

Yes: put them back in the queue, where each can be retried.
No: keep them for the next start.
Delete: clear them.</source>
        <extracomment>“Yes”, “No” and “Delete” are the names of the box&apos;s buttons</extracomment>
        <translation>Beim letzten Beenden von Brevoli waren fehlgeschlagene Übertragungen in der Warteschlange.

Ja: sie wieder in die Warteschlange stellen, wo jede erneut versucht werden kann.
Nein: sie für den nächsten Start behalten.
Löschen: sie entfernen.</translation>
    </message>
    <message>
        <source>The queue was paused when Brevoli last ended.

Yes: put it back, still paused, until you choose Resume the queue.
No: keep it for the next start.
Delete: clear the queue.</source>
        <extracomment>“Yes”, “No” and “Delete” are the names of the box&apos;s buttons; “Resume the queue” is an entry of the queue&apos;s menu</extracomment>
        <translation>Die Warteschlange war beim letzten Beenden von Brevoli angehalten.

Ja: sie wiederherstellen, weiter angehalten, bis Sie Warteschlange fortsetzen wählen.
Nein: sie für den nächsten Start behalten.
Löschen: die Warteschlange leeren.</translation>
    </message>
    <message>
        <source>Transfers were interrupted when Brevoli last ended.

Yes: resume them now.
No: keep them for the next start, without transferring now.
Delete: clear the list of interrupted transfers.</source>
        <extracomment>“Yes”, “No” and “Delete” are the names of the box&apos;s buttons</extracomment>
        <translation>Beim letzten Beenden von Brevoli wurden Übertragungen unterbrochen.

Ja: sie jetzt fortsetzen.
Nein: sie für den nächsten Start behalten, ohne jetzt zu übertragen.
Löschen: die Liste der unterbrochenen Übertragungen leeren.</translation>
    </message>
    <message>
        <source>Uploads were interrupted when Brevoli last ended.

Yes: resume them now.
No: keep them for the next start, without uploading now.
Delete: clear the list of interrupted uploads.</source>
        <extracomment>“Yes”, “No” and “Delete” are the names of the box&apos;s buttons</extracomment>
        <translation>Beim letzten Beenden von Brevoli wurden Uploads unterbrochen.

Ja: sie jetzt fortsetzen.
Nein: sie für den nächsten Start behalten, ohne jetzt hochzuladen.
Löschen: die Liste der unterbrochenen Uploads leeren.</translation>
    </message>
    <message>
        <source>Quit Brevoli?

Nothing is being transferred now.
Yes: quit. The queue is kept and offered again at the next start.
No: go on using Brevoli.</source>
        <extracomment>“Yes” and “No” are the names of the box&apos;s buttons</extracomment>
        <translation>Brevoli beenden?

Gerade wird nichts übertragen.
Ja: beenden. Die Warteschlange bleibt erhalten und wird beim nächsten Start wieder angeboten.
Nein: Brevoli weiter verwenden.</translation>
    </message>
    <message>
        <source>Quit Brevoli?

Nothing is being transferred now.
Yes: quit, without saving the queue.
Save: save the queue for the next start and quit.
No: go on using Brevoli.</source>
        <extracomment>The quit question when the queue is not saved automatically; “Yes”, “Save” and “No” are the names of the box&apos;s buttons</extracomment>
        <translation>Brevoli beenden?

Gerade wird nichts übertragen.
Ja: beenden, ohne die Warteschlange zu speichern.
Speichern: die Warteschlange für den nächsten Start speichern und beenden.
Nein: Brevoli weiter verwenden.</translation>
    </message>
    <message>
        <source>Server greeting</source>
        <translation>Begrüßung des Servers</translation>
    </message>
    <message>
        <source>%1 is a special file on the server (%2), not a file with content: there is nothing to download, so nothing was saved.</source>
        <extracomment>%1 is the name of a named pipe, socket or device on the server, %2 its type as the Type column shows it</extracomment>
        <translation>%1 ist eine Spezialdatei auf dem Server (%2), keine Datei mit Inhalt: Es gibt nichts herunterzuladen, daher wurde nichts gespeichert.</translation>
    </message>
</context>
<context>
    <name>QTranslator</name>
    <message>
        <source>Success. The rsync command completed successfully without any errors.</source>
        <translation>Erfolg. Der rsync-Befehl wurde ohne Fehler abgeschlossen.</translation>
    </message>
    <message>
        <source>Syntax or usage error. There was a problem with the syntax of the rsync command or with the options specified.</source>
        <translation>Syntax- oder Verwendungsfehler. Die Syntax des rsync-Befehls oder die angegebenen Optionen sind fehlerhaft.</translation>
    </message>
    <message>
        <source>Protocol incompatibility. There was a problem with the protocol version or negotiation between the rsync client and server.</source>
        <translation>Inkompatibles Protokoll. Es gab ein Problem mit der Protokollversion oder der Aushandlung zwischen rsync-Client und -Server.</translation>
    </message>
    <message>
        <source>Errors selecting input/output files, dirs. There was a problem with the source or destination file or directory specified in the rsync command.</source>
        <translation>Fehler bei der Auswahl der Ein-/Ausgabedateien oder -ordner. Es gab ein Problem mit der im rsync-Befehl angegebenen Quell- oder Zieldatei bzw. dem Quell- oder Zielordner.</translation>
    </message>
    <message>
        <source>Requested action not supported: An attempt was made to use an unsupported action or option.</source>
        <translation>Angeforderte Aktion nicht unterstützt: Es wurde versucht, eine nicht unterstützte Aktion oder Option zu verwenden.</translation>
    </message>
    <message>
        <source>Daemon unable to append to log-file. The rsync daemon was unable to write to its log file.</source>
        <translation>Der Daemon kann nicht in die Protokolldatei schreiben. Der rsync-Daemon konnte nicht in seine Protokolldatei schreiben.</translation>
    </message>
    <message>
        <source>Error in socket I/O. There was an error with the socket input/output.</source>
        <translation>Fehler bei der Socket-Ein-/Ausgabe. Bei der Ein-/Ausgabe über den Socket ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Error in file I/O. There was an error reading or writing to a file.</source>
        <translation>Fehler bei der Datei-Ein-/Ausgabe. Beim Lesen oder Schreiben einer Datei ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Error in rsync protocol data stream. There was an error in the rsync protocol data stream.</source>
        <translation>Fehler im Datenstrom des rsync-Protokolls. Im Datenstrom des rsync-Protokolls ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Errors with program diagnostics. There was an error generating program diagnostics.</source>
        <translation>Fehler bei der Programmdiagnose. Beim Erstellen der Programmdiagnose ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Error in IPC code. There was an error in the inter-process communication (IPC) code.</source>
        <translation>Fehler im IPC-Code. Im Code der Interprozesskommunikation (IPC) ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Received SIGUSR1 or SIGINT. The rsync process was interrupted by a signal.</source>
        <translation>SIGUSR1 oder SIGINT empfangen. Der rsync-Prozess wurde durch ein Signal unterbrochen.</translation>
    </message>
    <message>
        <source>Some error returned by waitpid(). An error occurred while waiting for a child process to complete.</source>
        <translation>Fehler von waitpid(). Beim Warten auf das Ende eines Kindprozesses ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Error allocating core memory buffers. There was an error allocating memory buffers.</source>
        <translation>Fehler beim Reservieren der Speicherpuffer. Beim Reservieren von Speicherpuffern ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Partial transfer due to error. The rsync command completed with an error, but some files may have been transferred successfully.</source>
        <translation>Teilweise Übertragung wegen eines Fehlers. Der rsync-Befehl wurde mit einem Fehler beendet, einige Dateien wurden jedoch möglicherweise erfolgreich übertragen.</translation>
    </message>
    <message>
        <source>Partial transfer due to vanished source files. Some source files disappeared before they could be transferred.</source>
        <translation>Teilweise Übertragung wegen verschwundener Quelldateien. Einige Quelldateien sind verschwunden, bevor sie übertragen werden konnten.</translation>
    </message>
    <message>
        <source>Rsync error:
</source>
        <translation>rsync-Fehler:
</translation>
    </message>
    <message>
        <source>The server said: %1</source>
        <translation>Der Server meldet: %1</translation>
    </message>
    <message>
        <source>rsync said: %1</source>
        <translation>rsync meldet: %1</translation>
    </message>
    <message>
        <source>rsync could not be started: it is missing or cannot be run.</source>
        <translation>rsync konnte nicht gestartet werden: Es fehlt oder kann nicht ausgeführt werden.</translation>
    </message>
    <message>
        <source>Error starting client-server protocol.</source>
        <translation>Fehler beim Starten des Client-Server-Protokolls.</translation>
    </message>
    <message>
        <source>The server did not answer within %1 s.</source>
        <translation>Der Server hat nicht innerhalb von %1 s geantwortet.</translation>
    </message>
    <message>
        <source>Nothing listens on port %1 of %2.</source>
        <translation>Auf Port %1 von %2 lauscht kein Dienst.</translation>
    </message>
    <message>
        <source>No server is known by the name %1.</source>
        <translation>Unter dem Namen %1 ist kein Server bekannt.</translation>
    </message>
    <message>
        <source>Brevoli cannot write into the save folder %1.</source>
        <translation>Brevoli kann nicht in den Speicherordner %1 schreiben.</translation>
    </message>
    <message>
        <source>The server ended the transfer or the connection to it was lost.</source>
        <translation>Der Server hat die Übertragung beendet, oder die Verbindung zu ihm ging verloren.</translation>
    </message>
    <message>
        <source>The module %1 on %2 does not take uploads (read only).</source>
        <extracomment>%1 is a module, %2 its server</extracomment>
        <translation>Das Modul %1 auf %2 nimmt keine Uploads an (nur lesbar).</translation>
    </message>
    <message>
        <source>The module %1 on %2 does not give out files (write only).</source>
        <translation>Das Modul %1 auf %2 gibt keine Dateien heraus (nur beschreibbar).</translation>
    </message>
    <message>
        <source>The server %1 has no module %2.</source>
        <translation>Der Server %1 hat kein Modul %2.</translation>
    </message>
    <message>
        <source>The module %1 on %2 has no space left.</source>
        <translation>Im Modul %1 auf %2 ist kein Platz mehr frei.</translation>
    </message>
    <message>
        <source>The save folder %1 has no space left.</source>
        <translation>Im Speicherordner %1 ist kein Platz mehr frei.</translation>
    </message>
    <message>
        <source>The server no longer has %1.</source>
        <translation>Der Server hat %1 nicht mehr.</translation>
    </message>
    <message>
        <source>This computer no longer has %1.</source>
        <translation>Dieser Computer hat %1 nicht mehr.</translation>
    </message>
    <message>
        <source>The server cannot read %1: permission denied.</source>
        <translation>Der Server kann %1 nicht lesen: Zugriff verweigert.</translation>
    </message>
</context>
<context>
    <name>QueueItem</name>
    <message>
        <source>Failed: %1</source>
        <extracomment>A queue row whose last attempt failed; %1 is the row&apos;s usual text</extracomment>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Transferred without %1: the server refuses it.</source>
        <extracomment>A queue row&apos;s tool tip; %1 lists rsync options, as &quot;--partial-dir, --xattrs&quot;</extracomment>
        <translation>Übertragen ohne %1: Der Server lehnt es ab.</translation>
    </message>
</context>
<context>
    <name>windowAbout</name>
    <message>
        <source>About Brevoli</source>
        <translation>Über Brevoli</translation>
    </message>
</context>
<context>
    <name>ModuleMenu</name>
    <message>
        <source>Forget the saved login</source>
        <translation>Gespeicherte Anmeldung vergessen</translation>
    </message>
    <message>
        <source>Remove this hidden module</source>
        <translation>Dieses versteckte Modul entfernen</translation>
    </message>
    <message>
        <source>Forget the saved login of %1 for the module %2? Brevoli will ask for it again.</source>
        <extracomment>%1 is the user name (or names), %2 the module</extracomment>
        <translation>Die gespeicherte Anmeldung von %1 für das Modul %2 vergessen? Brevoli fragt dann erneut danach.</translation>
    </message>
</context>
<context>
    <name>SaveFolderChooser</name>
    <message>
        <source>Choose folder where to save file</source>
        <translation>Wählen Sie den Ordner, in dem die Datei gespeichert wird</translation>
    </message>
    <message>
        <source>The save folder %1 is missing or cannot be written into.
Yes chooses another save folder for %2; No downloads nothing into it for now.</source>
        <extracomment>%1 is the folder, %2 the server and module</extracomment>
        <translation>Der Speicherordner %1 fehlt oder kann nicht beschrieben werden.
Ja wählt einen anderen Speicherordner für %2; Nein lädt vorerst nichts hinein.</translation>
    </message>
    <message>
        <source>Since the save path is linked to service, you need to select a service before you can select a folder</source>
        <translation>Da der Speicherordner an einen Dienst gebunden ist, müssen Sie zuerst einen Dienst auswählen, bevor Sie einen Ordner wählen können.</translation>
    </message>
</context>
<context>
    <name>Uploads</name>
    <message>
        <source>Choose a module before uploading into it</source>
        <translation>Wählen Sie ein Modul, bevor Sie etwas hineinladen</translation>
    </message>
    <message>
        <source>Choose files to upload</source>
        <translation>Hochzuladende Dateien wählen</translation>
    </message>
    <message>
        <source>Choose a folder to upload</source>
        <translation>Hochzuladenden Ordner wählen</translation>
    </message>
    <message>
        <source>The folder already holds:
%1
Replace them, or leave them out of the upload?</source>
        <extracomment>%1 is the list of names, one per line</extracomment>
        <translation>Der Ordner enthält bereits:
%1
Ersetzen oder beim Hochladen auslassen?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Leave out</source>
        <translation>Auslassen</translation>
    </message>
    <message>
        <source>Upload 1 item to %1?</source>
        <translation>1 Element nach %1 hochladen?</translation>
    </message>
    <message>
        <source>Upload %1 items to %2?</source>
        <translation>%1 Elemente nach %2 hochladen?</translation>
    </message>
</context>
<context>
    <name>QueuePanel</name>
    <message>
        <source>Remove from queue</source>
        <translation>Aus der Warteschlange entfernen</translation>
    </message>
    <message>
        <source>Move to top</source>
        <translation>Ganz nach oben</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Move to bottom</source>
        <translation>Ganz nach unten</translation>
    </message>
    <message>
        <source>Pause the queue</source>
        <translation>Warteschlange anhalten</translation>
    </message>
    <message>
        <source>Resume the queue</source>
        <translation>Warteschlange fortsetzen</translation>
    </message>
    <message>
        <source>What is left in the queue</source>
        <translation>Was in der Warteschlange bleibt</translation>
    </message>
    <message>
        <source>Do you want to delete these %1 files from download queue ?</source>
        <translation>Möchten Sie diese %1 Dateien aus der Download-Warteschlange entfernen?</translation>
    </message>
    <message>
        <source>Do you want to delete these %1 files from download queue ?
One of them is downloading: Yes stops it too, No lets it finish.</source>
        <translation>Möchten Sie diese %1 Dateien aus der Download-Warteschlange entfernen?
Eine davon wird gerade heruntergeladen: Ja bricht auch sie ab, Nein lässt sie fertig laden.</translation>
    </message>
    <message>
        <source>Queue paused</source>
        <translation>Warteschlange angehalten</translation>
    </message>
    <message>
        <source>Files left: %1 (%2)</source>
        <extracomment>%1 is a number of files, %2 an amount of bytes, such as “12.50 MiB”</extracomment>
        <translation>Verbleibende Dateien: %1 (%2)</translation>
    </message>
    <message>
        <source>(%1 of unknown size)</source>
        <translation>(%1 unbekannter Größe)</translation>
    </message>
    <message>
        <source>about %1 at the current speed</source>
        <extracomment>%1 is a time as hours:minutes:seconds</extracomment>
        <translation>etwa %1 bei der aktuellen Geschwindigkeit</translation>
    </message>
</context>
<context>
    <name>RemoteTree</name>
    <message>
        <source>Dir</source>
        <extracomment>Type column of a folder</extracomment>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Authentication failed</source>
        <translation>Die Authentifizierung ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The server does not answer.</source>
        <translation>Der Server antwortet nicht.</translation>
    </message>
    <message>
        <source>This module is a drop box: it takes uploads, but nobody may list or fetch what it holds. Drop files on the empty tree or use “Upload files…” to send into it.</source>
        <translation>Dieses Modul ist ein Briefkasten: Es nimmt Uploads an, aber niemand darf seinen Inhalt auflisten oder abrufen. Ziehen Sie Dateien auf die leere Baumansicht oder verwenden Sie „Dateien hochladen…“, um etwas hineinzusenden.</translation>
    </message>
    <message>
        <source>pipe</source>
        <extracomment>Type column of a named pipe (FIFO) on the server</extracomment>
        <translation>Pipe</translation>
    </message>
    <message>
        <source>socket</source>
        <extracomment>Type column of a socket on the server</extracomment>
        <translation>Socket</translation>
    </message>
    <message>
        <source>device</source>
        <extracomment>Type column of a device file on the server</extracomment>
        <translation>Gerät</translation>
    </message>
</context>
</TS>
