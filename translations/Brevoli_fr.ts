<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Configuration</name>
    <message>
        <source>Configuration</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Bandwidth limit</source>
        <translation>Limite de bande passante</translation>
    </message>
    <message>
        <source>Enter the bandwidth limit (0 to 1024)</source>
        <translation>Saisissez la limite de bande passante (0 à 1024)</translation>
    </message>
    <message>
        <source>Select th unit of bandwidth limit in Bytes, KiloBytes, MegaBytes, GigaBytes or PetaBytes</source>
        <translation>Choisissez l&apos;unité de la limite de bande passante&#xa0;: octets, kilooctets, mégaoctets, gigaoctets ou pétaoctets</translation>
    </message>
    <message>
        <source>Toolbar view</source>
        <extracomment>Label of the choice of how the tool bar shows its buttons: icons, text, or both</extracomment>
        <translation>Position du texte</translation>
    </message>
    <message>
        <source>Icon only</source>
        <translation>Icônes seules</translation>
    </message>
    <message>
        <source>Text only</source>
        <translation>Texte seul</translation>
    </message>
    <message>
        <source>Text beside icon</source>
        <translation>Texte à côté des icônes</translation>
    </message>
    <message>
        <source>Text under icon</source>
        <translation>Texte sous les icônes</translation>
    </message>
    <message>
        <source>Text follow style</source>
        <extracomment>The tool bar shows its buttons as the desktop&apos;s style prefers</extracomment>
        <translation>Selon le style</translation>
    </message>
    <message>
        <source>Automatic saving of download queue</source>
        <translation>Enregistrement automatique de la file de téléchargement</translation>
    </message>
    <message>
        <source>Auto save download queue</source>
        <translation>Enregistrer automatiquement la file de téléchargement</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>Fenêtre principale</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>Enter server&apos;s URL</source>
        <translation>Saisissez l&apos;adresse du serveur</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Enter rsync port on server</source>
        <translation>Saisissez le port rsync du serveur</translation>
    </message>
    <message>
        <source>Press button to connect to rsync server</source>
        <translation>Cliquez pour vous connecter au serveur rsync</translation>
    </message>
    <message>
        <source>Connection</source>
        <extracomment>Button that connects to the server</extracomment>
        <translation>Se connecter</translation>
    </message>
    <message>
        <source>Return</source>
        <extracomment>Key name of the shortcut: keep it as it is</extracomment>
        <translation>Return</translation>
    </message>
    <message>
        <source>Click to view the list of files of this folder</source>
        <translation>Cliquez pour afficher la liste des fichiers de ce dossier</translation>
    </message>
    <message>
        <source>Click to add to download queue</source>
        <translation>Cliquez pour ajouter à la file de téléchargement</translation>
    </message>
    <message>
        <source>Click on file to stop downloading</source>
        <translation>Cliquez sur un fichier pour arrêter son téléchargement</translation>
    </message>
    <message>
        <source>%p%</source>
        <extracomment>Percentage on the progress bar: %p is replaced by the number</extracomment>
        <translation>%p&#xa0;%</translation>
    </message>
    <message>
        <source>toolBar</source>
        <extracomment>Name of the tool bar</extracomment>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Change save folder</source>
        <extracomment>Tool bar button: keep it short</extracomment>
        <translation>Destination</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>À propos de Qt</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Click on menu button to download the entire folder</source>
        <translation>Cliquez sur cette entrée du menu pour télécharger tout le dossier</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Terminate the program</source>
        <translation>Quitter le programme</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <extracomment>Key names of the shortcut: keep them as they are</extracomment>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>hidden service</source>
        <extracomment>Tool bar button: asks for the name of a module the server does not list</extracomment>
        <translation>Service caché</translation>
    </message>
    <message>
        <source>B</source>
        <translation>o</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>ko</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>To</translation>
    </message>
    <message>
        <source>PB</source>
        <translation>Po</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>KB/s</source>
        <translation>ko/s</translation>
    </message>
    <message>
        <source>MB/s</source>
        <translation>Mo/s</translation>
    </message>
    <message>
        <source>GB/s</source>
        <translation>Go/s</translation>
    </message>
    <message>
        <source>TB/s</source>
        <translation>To/s</translation>
    </message>
    <message>
        <source>PB/s</source>
        <translation>Po/s</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Client for rsync server&lt;/h2&gt;</source>
        <translation>&lt;h2&gt;Client pour serveurs rsync&lt;/h2&gt;</translation>
    </message>
    <message>
        <source>You click on file to enqueue it, and Brevoli Download one file a time</source>
        <translation>Cliquez sur un fichier pour l&apos;ajouter à la file de téléchargement&#xa0;: Brevoli télécharge un fichier à la fois.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>The server address is not valid: </source>
        <extracomment>Followed by the address as the user typed it</extracomment>
        <translation>L&apos;adresse du serveur n&apos;est pas valide&#xa0;: </translation>
    </message>
    <message>
        <source> Request</source>
        <extracomment>Ends the title of an input dialog, after the program&apos;s name</extracomment>
        <translation> – Demande</translation>
    </message>
    <message>
        <source>Hidden service name</source>
        <translation>Nom du service caché</translation>
    </message>
    <message>
        <source>Select the user you want to connect with or enter a new one</source>
        <translation>Choisissez l&apos;utilisateur avec lequel vous connecter ou saisissez-en un nouveau</translation>
    </message>
    <message>
        <source>Enter password</source>
        <translation>Saisissez le mot de passe</translation>
    </message>
    <message>
        <source>Dir</source>
        <extracomment>Type column of a folder</extracomment>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>File is partially downloaded. Do you want to resume download ? if no, the file will be deleted from destination directory</source>
        <translation>Le fichier est partiellement téléchargé. Voulez-vous reprendre le téléchargement&#x202f;? Si vous répondez «&#xa0;Non&#xa0;», le fichier sera supprimé du dossier de destination.</translation>
    </message>
    <message>
        <source>File is already downloaded. Do you want to reload it ? The old file will be deleted</source>
        <translation>Le fichier est déjà téléchargé. Voulez-vous le télécharger à nouveau&#x202f;? L&apos;ancien fichier sera supprimé.</translation>
    </message>
    <message>
        <source>An older copy of %1 is in the save folder (%2 bytes, %3). Do you want to fetch the newer one (%4 bytes)? It replaces the older copy once it is whole.</source>
        <extracomment>%1 is a file name, %2 and %4 sizes in bytes, %3 the older copy&apos;s date</extracomment>
        <translation>Une copie plus ancienne de %1 se trouve dans le dossier de destination (%2 octets, %3). Voulez-vous télécharger la plus récente (%4 octets)&#x202f;? Elle remplace la copie plus ancienne une fois complète.</translation>
    </message>
    <message>
        <source>File is already downloading</source>
        <translation>Le fichier est déjà en cours de téléchargement.</translation>
    </message>
    <message>
        <source>Starting downloading
</source>
        <extracomment>Notification; the path of the file follows on the next line</extracomment>
        <translation>Début du téléchargement
</translation>
    </message>
    <message>
        <source>Do you want to stop downloading and delete this file from download queue ?</source>
        <translation>Voulez-vous arrêter le téléchargement et retirer ce fichier de la file de téléchargement&#x202f;?</translation>
    </message>
    <message>
        <source>Do you want to delete this file from download queue ?</source>
        <translation>Voulez-vous retirer ce fichier de la file de téléchargement&#x202f;?</translation>
    </message>
    <message>
        <source>finished</source>
        <extracomment>Completes “Download ” in the notification of a finished transfer</extracomment>
        <translation>terminé</translation>
    </message>
    <message>
        <source>Rsync process crashed</source>
        <translation>Le processus rsync s&apos;est arrêté brutalement.</translation>
    </message>
    <message>
        <source>stopped by user</source>
        <extracomment>Completes “Download ” in the notification of a transfer the user stopped</extracomment>
        <translation>arrêté par l&apos;utilisateur</translation>
    </message>
    <message>
        <source>
Do you want to retry?</source>
        <extracomment>Follows the explanation of why rsync failed</extracomment>
        <translation>
Voulez-vous réessayer&#x202f;?</translation>
    </message>
    <message>
        <source>Download </source>
        <extracomment>Notification, completed by “finished”, “failed” or “stopped by user”; the path of the file follows on the next line</extracomment>
        <translation>Téléchargement </translation>
    </message>
    <message>
        <source>No save folder was chosen, so this download was removed from the queue:
</source>
        <extracomment>The download that was removed follows on the next line</extracomment>
        <translation>Aucun dossier d&apos;enregistrement n&apos;a été choisi, ce téléchargement a donc été retiré de la file de téléchargement&#xa0;:
</translation>
    </message>
    <message>
        <source>No save folder was chosen for %1, so the interrupted downloads were not restored. They will be offered again at the next start.</source>
        <extracomment>%1 is the server and module of the interrupted downloads</extracomment>
        <translation>Aucun dossier d&apos;enregistrement n&apos;a été choisi pour %1, les téléchargements interrompus n&apos;ont donc pas été restaurés. Ils vous seront proposés de nouveau au prochain démarrage.</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>The program will keep running in the system tray. To terminate the program, choose &lt;b&gt;Quit&lt;/b&gt; in the context menu of the system tray entry.</source>
        <extracomment>“Quit” is the entry “&amp;Quit” of the tray icon&apos;s menu</extracomment>
        <translation>Le programme continuera de fonctionner dans la zone de notification. Pour le quitter, choisissez &lt;b&gt;Quitter&lt;/b&gt; dans le menu contextuel de son icône.</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version&#xa0;:</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>Auteur&#xa0;:</translation>
    </message>
    <message>
        <source>EMail:</source>
        <translation>Courriel&#xa0;:</translation>
    </message>
    <message>
        <source>Source code:</source>
        <translation>Code source&#xa0;:</translation>
    </message>
    <message>
        <source>Don&apos;t show this again ?</source>
        <extracomment>Check box of the note shown when the window closes to the system tray</extracomment>
        <translation>Ne plus afficher ce message</translation>
    </message>
    <message>
        <source>application</source>
        <extracomment>Kind of file in the Type column: programs and data of other kinds (PDF, archives…)</extracomment>
        <translation>application</translation>
    </message>
    <message>
        <source>audio</source>
        <extracomment>Kind of file in the Type column</extracomment>
        <translation>audio</translation>
    </message>
    <message>
        <source>chemical</source>
        <extracomment>Kind of file in the Type column: chemical data</extracomment>
        <translation>chimie</translation>
    </message>
    <message>
        <source>font</source>
        <extracomment>Kind of file in the Type column: a font file</extracomment>
        <translation>police</translation>
    </message>
    <message>
        <source>image</source>
        <extracomment>Kind of file in the Type column</extracomment>
        <translation>image</translation>
    </message>
    <message>
        <source>inode</source>
        <extracomment>Kind of file in the Type column: special file-system entries</extracomment>
        <translation>inode</translation>
    </message>
    <message>
        <source>message</source>
        <extracomment>Kind of file in the Type column: e-mail and news messages</extracomment>
        <translation>message</translation>
    </message>
    <message>
        <source>model</source>
        <extracomment>Kind of file in the Type column: 3D models</extracomment>
        <translation>modèle 3D</translation>
    </message>
    <message>
        <source>multipart</source>
        <extracomment>Kind of file in the Type column: messages of several parts</extracomment>
        <translation>multipartie</translation>
    </message>
    <message>
        <source>text</source>
        <extracomment>Kind of file in the Type column</extracomment>
        <translation>texte</translation>
    </message>
    <message>
        <source>video</source>
        <extracomment>Kind of file in the Type column</extracomment>
        <translation>vidéo</translation>
    </message>
    <message>
        <source>Licence:</source>
        <translation>Licence&#xa0;:</translation>
    </message>
    <message>
        <source>GNU General Public License, version 3 or later</source>
        <translation>Licence publique générale GNU, version 3 ou ultérieure</translation>
    </message>
    <message>
        <source>The server refused the anonymous login for the module %1.</source>
        <translation>Le serveur a refusé la connexion anonyme au module «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>The server refused the user %1 for the module %2.</source>
        <translation>Le serveur a refusé l’utilisateur «&#xa0;%1&#xa0;» pour le module «&#xa0;%2&#xa0;».</translation>
    </message>
    <message>
        <source>Name or address of the rsync server</source>
        <translation>Nom ou adresse du serveur rsync</translation>
    </message>
    <message>
        <source>Port of the rsync server</source>
        <translation>Port du serveur rsync</translation>
    </message>
    <message>
        <source>Modules</source>
        <translation>Modules</translation>
    </message>
    <message>
        <source>Modules the server offers. Return lists the files of the chosen module.</source>
        <translation>Modules proposés par le serveur. Entrée affiche les fichiers du module choisi.</translation>
    </message>
    <message>
        <source>Files and folders</source>
        <translation>Fichiers et dossiers</translation>
    </message>
    <message>
        <source>Files and folders of the module. Return opens a folder or queues a file; Ctrl+D queues a whole folder.</source>
        <translation>Fichiers et dossiers du module. Entrée ouvre un dossier ou met un fichier en file d&apos;attente&#x202f;; Ctrl+D met un dossier entier en file d&apos;attente.</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtre</translation>
    </message>
    <message>
        <source>Download queue</source>
        <translation>File de téléchargement</translation>
    </message>
    <message>
        <source>Files waiting to be downloaded, the first one downloading. Return asks whether to remove a file, Delete whether to remove the selected ones; Ctrl+Home, Ctrl+Up, Ctrl+Down and Ctrl+End move them.</source>
        <translation>Fichiers en attente de téléchargement, le premier en cours. Entrée demande s&apos;il faut retirer un fichier, Suppr s&apos;il faut retirer ceux qui sont sélectionnés&#x202f;; Ctrl+Début, Ctrl+Haut, Ctrl+Bas et Ctrl+Fin les déplacent.</translation>
    </message>
    <message>
        <source>Download progress</source>
        <translation>Progression du téléchargement</translation>
    </message>
    <message>
        <source>Progress of the file being downloaded</source>
        <translation>Progression du fichier en cours de téléchargement</translation>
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
        <translation>échoué</translation>
    </message>
    <message>
        <source>rsync stopped unexpectedly.</source>
        <translation>rsync s&apos;est arrêté de façon inattendue.</translation>
    </message>
    <message>
        <source>Brevoli could not read what rsync printed.</source>
        <translation>Brevoli n&apos;a pas pu lire ce que rsync a écrit.</translation>
    </message>
    <message>
        <source>Brevoli could not write to rsync.</source>
        <translation>Brevoli n&apos;a pas pu écrire à rsync.</translation>
    </message>
    <message>
        <source>rsync failed for an unknown reason.</source>
        <translation>rsync a échoué pour une raison inconnue.</translation>
    </message>
    <message>
        <source>Filter result</source>
        <translation>Résultat du filtre</translation>
    </message>
    <message>
        <source>Says when no name in the folders opened so far matches the filter</source>
        <translation>Indique quand aucun nom des dossiers ouverts jusqu&apos;ici ne correspond au filtre</translation>
    </message>
    <message>
        <source>Filter the folders opened so far</source>
        <extracomment>Placeholder of the box that filters the listing</extracomment>
        <translation>Filtrer les dossiers ouverts jusqu&apos;ici</translation>
    </message>
    <message>
        <source>Shows only the rows whose names contain this text, in the folders opened so far</source>
        <translation>N&apos;affiche que les lignes dont le nom contient ce texte, dans les dossiers ouverts jusqu&apos;ici</translation>
    </message>
    <message>
        <source>No name in the opened folders matches “%1”. Open a folder to search in it.</source>
        <translation>Aucun nom des dossiers ouverts ne correspond à «&#xa0;%1&#xa0;». Ouvrez un dossier pour y chercher.</translation>
    </message>
    <message>
        <source>The Brevoli team</source>
        <translation>L&apos;équipe Brevoli</translation>
    </message>
    <message>
        <source>the Brevoli project&apos;s issue tracker</source>
        <translation>le suivi des tickets du projet Brevoli</translation>
    </message>
    <message>
        <source>Downloads were interrupted when Brevoli last ended.

Yes: resume them now.
No: keep them for the next start, without downloading now.
Delete: clear the list of interrupted downloads.</source>
        <extracomment>“Yes”, “No” and “Delete” are the names of the box&apos;s buttons</extracomment>
        <translation>Des téléchargements ont été interrompus lors de la dernière fermeture de Brevoli.

Oui&#xa0;: les reprendre maintenant.
Non&#xa0;: les garder pour le prochain démarrage, sans rien télécharger maintenant.
Supprimer&#xa0;: effacer la liste des téléchargements interrompus.</translation>
    </message>
    <message>
        <source>Quit Brevoli?

Yes: stop downloading and quit. The download queue is kept and offered again at the next start.
No: go on downloading.</source>
        <extracomment>“Yes” and “No” are the names of the box&apos;s buttons</extracomment>
        <translation>Quitter Brevoli&#x202f;?

Oui&#xa0;: arrêter le téléchargement et quitter. La file de téléchargement est gardée et proposée de nouveau au prochain démarrage.
Non&#xa0;: continuer le téléchargement.</translation>
    </message>
    <message>
        <source>Quit Brevoli?

Yes: stop downloading and quit, without saving the download queue.
Save: save the download queue for the next start, stop downloading and quit.
No: go on downloading.</source>
        <extracomment>The quit question when the queue is not saved automatically; “Yes”, “Save” and “No” are the names of the box&apos;s buttons</extracomment>
        <translation>Quitter Brevoli&#x202f;?

Oui&#xa0;: arrêter le téléchargement et quitter, sans enregistrer la file de téléchargement.
Enregistrer&#xa0;: enregistrer la file de téléchargement pour le prochain démarrage, arrêter le téléchargement et quitter.
Non&#xa0;: continuer le téléchargement.</translation>
    </message>
    <message>
        <source>The server %2 has no module named %1, so it was not added.</source>
        <extracomment>%1 is the module name typed, %2 the server</extracomment>
        <translation>Le serveur %2 n’a pas de module nommé %1, il n’a donc pas été ajouté.</translation>
    </message>
    <message>
        <source>Upload files…</source>
        <extracomment>Tool bar button and menu entry: opens a chooser of local files</extracomment>
        <translation>Envoyer des fichiers…</translation>
    </message>
    <message>
        <source>Send local files into the selected folder of the module</source>
        <translation>Envoie des fichiers locaux dans le dossier choisi du module</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <extracomment>Key names of the shortcut: keep them as they are</extracomment>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Upload a folder…</source>
        <extracomment>Tool bar button and menu entry: opens a chooser of a local folder</extracomment>
        <translation>Envoyer un dossier…</translation>
    </message>
    <message>
        <source>Send a local folder and all it holds into the selected folder of the module</source>
        <translation>Envoie un dossier local et tout son contenu dans le dossier choisi du module</translation>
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
        <translation>Début de l’envoi
</translation>
    </message>
    <message>
        <source>Upload </source>
        <extracomment>Notification, completed by “finished”, “failed” or “stopped by user”; the local file or folder follows on the next line</extracomment>
        <translation>Envoi </translation>
    </message>
    <message>
        <source>Upload %1 to %2</source>
        <extracomment>A queue row: %1 is the local file or folder, %2 the server, module and folder it goes to</extracomment>
        <translation>Envoi de %1 vers %2</translation>
    </message>
    <message>
        <source>Upload files</source>
        <extracomment>Tool bar button: keep it short</extracomment>
        <translation>Envoi</translation>
    </message>
    <message>
        <source>Upload folder</source>
        <extracomment>Tool bar button: keep it short</extracomment>
        <translation>Envoi dossier</translation>
    </message>
    <message>
        <source>This download failed:
%1
Retry puts it back in the queue, Remove takes it out of the queue, Cancel leaves it as it is.</source>
        <extracomment>%1 is why the download failed</extracomment>
        <translation>Ce téléchargement a échoué&#xa0;:
%1
Réessayer le remet dans la file, Supprimer le retire de la file, Annuler le laisse tel quel.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>%1/s</source>
        <extracomment>Speed of a folder&apos;s transfer, after the amount per second (as in &quot;1.20 MB/s&quot;)</extracomment>
        <translation>%1/s</translation>
    </message>
    <message>
        <source>%1 left</source>
        <extracomment>Time left of a folder&apos;s transfer, in minutes and seconds</extracomment>
        <translation>encore %1</translation>
    </message>
    <message>
        <source>%1%</source>
        <extracomment>How far the transfer of one file is</extracomment>
        <translation>%1&#xa0;%</translation>
    </message>
    <message>
        <source>%1 of %2 files</source>
        <extracomment>Files of a folder&apos;s transfer: done of all</extracomment>
        <translation>%1 fichiers sur %2</translation>
    </message>
    <message>
        <source>%1 of %2 files found so far</source>
        <extracomment>Files of a folder&apos;s transfer: done of those rsync has found so far</extracomment>
        <translation>%1 fichiers sur %2 trouvés jusqu&apos;ici</translation>
    </message>
    <message>
        <source>Downloading %1
%2</source>
        <extracomment>Tray icon&apos;s tool tip: the item being downloaded, then how far it is</extracomment>
        <translation>Téléchargement de %1
%2</translation>
    </message>
    <message>
        <source>1 file of the folder did not arrive:</source>
        <extracomment>Followed by rsync&apos;s own line about that file</extracomment>
        <translation>1 fichier du dossier n&apos;est pas arrivé&#xa0;:</translation>
    </message>
    <message>
        <source>%1 files of the folder did not arrive:</source>
        <extracomment>Followed by rsync&apos;s own lines about the first few of those files</extracomment>
        <translation>%1 fichiers du dossier ne sont pas arrivés&#xa0;:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <extracomment>After the first few files that did not arrive: how many others did not</extracomment>
        <translation>et %1 autres</translation>
    </message>
    <message>
        <source>Quit Brevoli?

Yes: stop uploading and quit. The queue is kept and offered again at the next start.
No: go on uploading.</source>
        <extracomment>“Yes” and “No” are the names of the box&apos;s buttons</extracomment>
        <translation>Quitter Brevoli&#x202f;?

Oui&#xa0;: arrêter l’envoi et quitter. La file est gardée et proposée de nouveau au prochain démarrage.
Non&#xa0;: continuer l’envoi.</translation>
    </message>
    <message>
        <source>Quit Brevoli?

Yes: stop uploading and quit, without saving the queue.
Save: save the queue for the next start, stop uploading and quit.
No: go on uploading.</source>
        <extracomment>The quit question when the queue is not saved automatically; “Yes”, “Save” and “No” are the names of the box&apos;s buttons</extracomment>
        <translation>Quitter Brevoli&#x202f;?

Oui&#xa0;: arrêter l’envoi et quitter, sans enregistrer la file.
Enregistrer&#xa0;: enregistrer la file pour le prochain démarrage, arrêter l’envoi et quitter.
Non&#xa0;: continuer l’envoi.</translation>
    </message>
    <message>
        <source>Do you want to stop uploading and delete this item from the queue?</source>
        <translation>Voulez-vous arrêter l’envoi et retirer cet élément de la file&#x202f;?</translation>
    </message>
    <message>
        <source>This upload failed:
%1
Retry puts it back in the queue, Remove takes it out of the queue, Cancel leaves it as it is.</source>
        <extracomment>%1 is why the upload failed</extracomment>
        <translation>Cet envoi a échoué&#xa0;:
%1
Réessayer le remet dans la file, Supprimer le retire de la file, Annuler le laisse tel quel.</translation>
    </message>
    <message>
        <source>Do you want to delete this item from the queue?</source>
        <translation>Voulez-vous retirer cet élément de la file&#x202f;?</translation>
    </message>
    <message>
        <source>Uploading %1
%2</source>
        <extracomment>Tray icon&apos;s tool tip: the local file or folder being uploaded, then how far it is</extracomment>
        <translation>Envoi de %1
%2</translation>
    </message>
    <message>
        <source>Transfers that had failed were in the queue when Brevoli last ended.

Yes: put them back in the queue, where each can be retried.
No: keep them for the next start.
Delete: clear them.</source>
        <extracomment>“Yes”, “No” and “Delete” are the names of the box&apos;s buttons</extracomment>
        <translation>Des transferts en échec étaient dans la file lors de la dernière fermeture de Brevoli.

Oui&#xa0;: les remettre dans la file, où chacun peut être relancé.
Non&#xa0;: les garder pour le prochain démarrage.
Supprimer&#xa0;: les effacer.</translation>
    </message>
    <message>
        <source>The queue was paused when Brevoli last ended.

Yes: put it back, still paused, until you choose Resume the queue.
No: keep it for the next start.
Delete: clear the queue.</source>
        <extracomment>“Yes”, “No” and “Delete” are the names of the box&apos;s buttons; “Resume the queue” is an entry of the queue&apos;s menu</extracomment>
        <translation>La file était en pause lors de la dernière fermeture de Brevoli.

Oui&#xa0;: la remettre, toujours en pause, jusqu’à ce que vous choisissiez Reprendre la file.
Non&#xa0;: la garder pour le prochain démarrage.
Supprimer&#xa0;: effacer la file.</translation>
    </message>
    <message>
        <source>Transfers were interrupted when Brevoli last ended.

Yes: resume them now.
No: keep them for the next start, without transferring now.
Delete: clear the list of interrupted transfers.</source>
        <extracomment>“Yes”, “No” and “Delete” are the names of the box&apos;s buttons</extracomment>
        <translation>Des transferts ont été interrompus lors de la dernière fermeture de Brevoli.

Oui&#xa0;: les reprendre maintenant.
Non&#xa0;: les garder pour le prochain démarrage, sans rien transférer maintenant.
Supprimer&#xa0;: effacer la liste des transferts interrompus.</translation>
    </message>
    <message>
        <source>Uploads were interrupted when Brevoli last ended.

Yes: resume them now.
No: keep them for the next start, without uploading now.
Delete: clear the list of interrupted uploads.</source>
        <extracomment>“Yes”, “No” and “Delete” are the names of the box&apos;s buttons</extracomment>
        <translation>Des envois ont été interrompus lors de la dernière fermeture de Brevoli.

Oui&#xa0;: les reprendre maintenant.
Non&#xa0;: les garder pour le prochain démarrage, sans rien envoyer maintenant.
Supprimer&#xa0;: effacer la liste des envois interrompus.</translation>
    </message>
    <message>
        <source>Quit Brevoli?

Nothing is being transferred now.
Yes: quit. The queue is kept and offered again at the next start.
No: go on using Brevoli.</source>
        <extracomment>“Yes” and “No” are the names of the box&apos;s buttons</extracomment>
        <translation>Quitter Brevoli&#x202f;?

Rien n’est transféré en ce moment.
Oui&#xa0;: quitter. La file est gardée et proposée de nouveau au prochain démarrage.
Non&#xa0;: continuer à utiliser Brevoli.</translation>
    </message>
    <message>
        <source>Quit Brevoli?

Nothing is being transferred now.
Yes: quit, without saving the queue.
Save: save the queue for the next start and quit.
No: go on using Brevoli.</source>
        <extracomment>The quit question when the queue is not saved automatically; “Yes”, “Save” and “No” are the names of the box&apos;s buttons</extracomment>
        <translation>Quitter Brevoli&#x202f;?

Rien n’est transféré en ce moment.
Oui&#xa0;: quitter, sans enregistrer la file.
Enregistrer&#xa0;: enregistrer la file pour le prochain démarrage et quitter.
Non&#xa0;: continuer à utiliser Brevoli.</translation>
    </message>
    <message>
        <source>Server greeting</source>
        <translation>Message d’accueil du serveur</translation>
    </message>
    <message>
        <source>%1 is a special file on the server (%2), not a file with content: there is nothing to download, so nothing was saved.</source>
        <extracomment>%1 is the name of a named pipe, socket or device on the server, %2 its type as the Type column shows it</extracomment>
        <translation>%1 est un fichier spécial sur le serveur (%2), pas un fichier avec un contenu : il n’y a rien à télécharger, donc rien n’a été enregistré.</translation>
    </message>
</context>
<context>
    <name>QTranslator</name>
    <message>
        <source>Success. The rsync command completed successfully without any errors.</source>
        <translation>Succès. La commande rsync s&apos;est terminée sans aucune erreur.</translation>
    </message>
    <message>
        <source>Syntax or usage error. There was a problem with the syntax of the rsync command or with the options specified.</source>
        <translation>Erreur de syntaxe ou d&apos;utilisation. La syntaxe de la commande rsync ou les options indiquées posent problème.</translation>
    </message>
    <message>
        <source>Protocol incompatibility. There was a problem with the protocol version or negotiation between the rsync client and server.</source>
        <translation>Protocole incompatible. La version du protocole ou la négociation entre le client et le serveur rsync pose problème.</translation>
    </message>
    <message>
        <source>Errors selecting input/output files, dirs. There was a problem with the source or destination file or directory specified in the rsync command.</source>
        <translation>Erreur lors de la sélection des fichiers ou dossiers d&apos;entrée/sortie. Le fichier ou le dossier source ou de destination indiqué dans la commande rsync pose problème.</translation>
    </message>
    <message>
        <source>Requested action not supported: An attempt was made to use an unsupported action or option.</source>
        <translation>Action demandée non prise en charge&#xa0;: une action ou une option non prise en charge a été utilisée.</translation>
    </message>
    <message>
        <source>Daemon unable to append to log-file. The rsync daemon was unable to write to its log file.</source>
        <translation>Le démon ne peut pas écrire dans son journal. Le démon rsync n&apos;a pas pu écrire dans son fichier journal.</translation>
    </message>
    <message>
        <source>Error in socket I/O. There was an error with the socket input/output.</source>
        <translation>Erreur d&apos;E/S sur le socket. Une erreur s&apos;est produite lors des entrées/sorties sur le socket.</translation>
    </message>
    <message>
        <source>Error in file I/O. There was an error reading or writing to a file.</source>
        <translation>Erreur d&apos;E/S sur un fichier. Une erreur s&apos;est produite lors de la lecture ou de l&apos;écriture d&apos;un fichier.</translation>
    </message>
    <message>
        <source>Error in rsync protocol data stream. There was an error in the rsync protocol data stream.</source>
        <translation>Erreur dans le flux de données du protocole rsync. Une erreur s&apos;est produite dans le flux de données du protocole rsync.</translation>
    </message>
    <message>
        <source>Errors with program diagnostics. There was an error generating program diagnostics.</source>
        <translation>Erreur des diagnostics du programme. Une erreur s&apos;est produite lors de la génération des diagnostics du programme.</translation>
    </message>
    <message>
        <source>Error in IPC code. There was an error in the inter-process communication (IPC) code.</source>
        <translation>Erreur dans le code IPC. Une erreur s&apos;est produite dans le code de communication inter-processus (IPC).</translation>
    </message>
    <message>
        <source>Received SIGUSR1 or SIGINT. The rsync process was interrupted by a signal.</source>
        <translation>SIGUSR1 ou SIGINT reçu. Le processus rsync a été interrompu par un signal.</translation>
    </message>
    <message>
        <source>Some error returned by waitpid(). An error occurred while waiting for a child process to complete.</source>
        <translation>Erreur renvoyée par waitpid(). Une erreur s&apos;est produite en attendant la fin d&apos;un processus enfant.</translation>
    </message>
    <message>
        <source>Error allocating core memory buffers. There was an error allocating memory buffers.</source>
        <translation>Erreur d&apos;allocation des tampons mémoire. Une erreur s&apos;est produite lors de l&apos;allocation des tampons mémoire.</translation>
    </message>
    <message>
        <source>Partial transfer due to error. The rsync command completed with an error, but some files may have been transferred successfully.</source>
        <translation>Transfert partiel dû à une erreur. La commande rsync s&apos;est terminée avec une erreur, mais certains fichiers ont peut-être été transférés.</translation>
    </message>
    <message>
        <source>Partial transfer due to vanished source files. Some source files disappeared before they could be transferred.</source>
        <translation>Transfert partiel dû à des fichiers source disparus. Certains fichiers source ont disparu avant de pouvoir être transférés.</translation>
    </message>
    <message>
        <source>Rsync error:
</source>
        <translation>Erreur rsync&#xa0;:
</translation>
    </message>
    <message>
        <source>The server said: %1</source>
        <translation>Le serveur a répondu&#xa0;: %1</translation>
    </message>
    <message>
        <source>rsync said: %1</source>
        <translation>rsync a répondu&#xa0;: %1</translation>
    </message>
    <message>
        <source>rsync could not be started: it is missing or cannot be run.</source>
        <translation>rsync n&apos;a pas pu être lancé&#xa0;: il est absent ou ne peut pas être exécuté.</translation>
    </message>
    <message>
        <source>Error starting client-server protocol.</source>
        <translation>Erreur au démarrage du protocole client-serveur.</translation>
    </message>
    <message>
        <source>The server did not answer within %1 s.</source>
        <translation>Le serveur n&apos;a pas répondu en %1&#xa0;s.</translation>
    </message>
    <message>
        <source>Nothing listens on port %1 of %2.</source>
        <translation>Aucun service n&apos;écoute sur le port %1 de %2.</translation>
    </message>
    <message>
        <source>No server is known by the name %1.</source>
        <translation>Aucun serveur n&apos;est connu sous le nom %1.</translation>
    </message>
    <message>
        <source>Brevoli cannot write into the save folder %1.</source>
        <translation>Brevoli ne peut pas écrire dans le dossier d&apos;enregistrement %1.</translation>
    </message>
    <message>
        <source>The server ended the transfer or the connection to it was lost.</source>
        <translation>Le serveur a mis fin au transfert ou la connexion avec lui a été perdue.</translation>
    </message>
    <message>
        <source>The module %1 on %2 does not take uploads (read only).</source>
        <extracomment>%1 is a module, %2 its server</extracomment>
        <translation>Le module %1 sur %2 n’accepte pas d’envoi (lecture seule).</translation>
    </message>
    <message>
        <source>The module %1 on %2 does not give out files (write only).</source>
        <translation>Le module %1 sur %2 ne donne pas ses fichiers (écriture seule).</translation>
    </message>
    <message>
        <source>The server %1 has no module %2.</source>
        <translation>Le serveur %1 n’a pas de module %2.</translation>
    </message>
    <message>
        <source>The module %1 on %2 has no space left.</source>
        <translation>Le module %1 sur %2 n’a plus de place.</translation>
    </message>
    <message>
        <source>The save folder %1 has no space left.</source>
        <translation>Le dossier d’enregistrement %1 n’a plus de place.</translation>
    </message>
    <message>
        <source>The server no longer has %1.</source>
        <translation>Le serveur n’a plus %1.</translation>
    </message>
    <message>
        <source>This computer no longer has %1.</source>
        <translation>Cet ordinateur n’a plus %1.</translation>
    </message>
    <message>
        <source>The server cannot read %1: permission denied.</source>
        <translation>Le serveur ne peut pas lire %1&#xa0;: permission refusée.</translation>
    </message>
</context>
<context>
    <name>QueueItem</name>
    <message>
        <source>Failed: %1</source>
        <extracomment>A queue row whose last attempt failed; %1 is the row&apos;s usual text</extracomment>
        <translation>Échec&#xa0;: %1</translation>
    </message>
    <message>
        <source>Transferred without %1: the server refuses it.</source>
        <extracomment>A queue row&apos;s tool tip; %1 lists rsync options, as &quot;--partial-dir, --xattrs&quot;</extracomment>
        <translation>Transféré sans %1&#xa0;: le serveur le refuse.</translation>
    </message>
</context>
<context>
    <name>windowAbout</name>
    <message>
        <source>About Brevoli</source>
        <translation>À propos de Brevoli</translation>
    </message>
</context>
<context>
    <name>ModuleMenu</name>
    <message>
        <source>Forget the saved login</source>
        <translation>Oublier l’identifiant enregistré</translation>
    </message>
    <message>
        <source>Remove this hidden module</source>
        <translation>Retirer ce module caché</translation>
    </message>
    <message>
        <source>Forget the saved login of %1 for the module %2? Brevoli will ask for it again.</source>
        <extracomment>%1 is the user name (or names), %2 the module</extracomment>
        <translation>Oublier l’identifiant enregistré de %1 pour le module %2&#x202f;? Brevoli le demandera de nouveau.</translation>
    </message>
</context>
<context>
    <name>SaveFolderChooser</name>
    <message>
        <source>Choose folder where to save file</source>
        <translation>Choisissez le dossier où enregistrer le fichier</translation>
    </message>
    <message>
        <source>The save folder %1 is missing or cannot be written into.
Yes chooses another save folder for %2; No downloads nothing into it for now.</source>
        <extracomment>%1 is the folder, %2 the server and module</extracomment>
        <translation>Le dossier d&apos;enregistrement %1 n&apos;existe plus ou n&apos;est pas accessible en écriture.
Oui choisit un autre dossier d&apos;enregistrement pour %2&#x202f;; Non ne télécharge rien dedans pour l&apos;instant.</translation>
    </message>
    <message>
        <source>Since the save path is linked to service, you need to select a service before you can select a folder</source>
        <translation>Le dossier d&apos;enregistrement étant propre à chaque service, choisissez d&apos;abord un service avant de choisir un dossier.</translation>
    </message>
</context>
<context>
    <name>Uploads</name>
    <message>
        <source>Choose a module before uploading into it</source>
        <translation>Choisissez un module avant d’y envoyer des fichiers</translation>
    </message>
    <message>
        <source>Choose files to upload</source>
        <translation>Choisir les fichiers à envoyer</translation>
    </message>
    <message>
        <source>Choose a folder to upload</source>
        <translation>Choisir le dossier à envoyer</translation>
    </message>
    <message>
        <source>The folder already holds:
%1
Replace them, or leave them out of the upload?</source>
        <extracomment>%1 is the list of names, one per line</extracomment>
        <translation>Le dossier contient déjà&#xa0;:
%1
Les remplacer, ou les laisser hors de l’envoi&#x202f;?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Leave out</source>
        <translation>Laisser de côté</translation>
    </message>
    <message>
        <source>Upload 1 item to %1?</source>
        <translation>Envoyer 1 élément vers %1&#x202f;?</translation>
    </message>
    <message>
        <source>Upload %1 items to %2?</source>
        <translation>Envoyer %1 éléments vers %2&#x202f;?</translation>
    </message>
</context>
<context>
    <name>QueuePanel</name>
    <message>
        <source>Remove from queue</source>
        <translation>Retirer de la file</translation>
    </message>
    <message>
        <source>Move to top</source>
        <translation>Placer en tête</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Move to bottom</source>
        <translation>Placer en dernier</translation>
    </message>
    <message>
        <source>Pause the queue</source>
        <translation>Mettre la file en pause</translation>
    </message>
    <message>
        <source>Resume the queue</source>
        <translation>Reprendre la file</translation>
    </message>
    <message>
        <source>What is left in the queue</source>
        <translation>Ce qui reste dans la file</translation>
    </message>
    <message>
        <source>Do you want to delete these %1 files from download queue ?</source>
        <translation>Voulez-vous retirer ces %1 fichiers de la file de téléchargement&#x202f;?</translation>
    </message>
    <message>
        <source>Do you want to delete these %1 files from download queue ?
One of them is downloading: Yes stops it too, No lets it finish.</source>
        <translation>Voulez-vous retirer ces %1 fichiers de la file de téléchargement&#x202f;?
L’un d’eux est en cours de téléchargement&#xa0;: Oui l’arrête aussi, Non le laisse finir.</translation>
    </message>
    <message>
        <source>Queue paused</source>
        <translation>File en pause</translation>
    </message>
    <message>
        <source>Files left: %1 (%2)</source>
        <extracomment>%1 is a number of files, %2 an amount of bytes, such as “12.50 MiB”</extracomment>
        <translation>Fichiers restants&#xa0;: %1 (%2)</translation>
    </message>
    <message>
        <source>(%1 of unknown size)</source>
        <translation>(%1 de taille inconnue)</translation>
    </message>
    <message>
        <source>about %1 at the current speed</source>
        <extracomment>%1 is a time as hours:minutes:seconds</extracomment>
        <translation>environ %1 à la vitesse actuelle</translation>
    </message>
</context>
<context>
    <name>RemoteTree</name>
    <message>
        <source>Dir</source>
        <extracomment>Type column of a folder</extracomment>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Authentication failed</source>
        <translation>L&apos;authentification a échoué.</translation>
    </message>
    <message>
        <source>The server does not answer.</source>
        <translation>Le serveur ne répond pas.</translation>
    </message>
    <message>
        <source>This module is a drop box: it takes uploads, but nobody may list or fetch what it holds. Drop files on the empty tree or use “Upload files…” to send into it.</source>
        <translation>Ce module est une boîte de dépôt&#xa0;: il reçoit des envois, mais personne ne peut lister ni récupérer ce qu’il contient. Déposez des fichiers sur l’arborescence vide ou utilisez «&#xa0;Envoyer des fichiers…&#xa0;» pour y envoyer.</translation>
    </message>
    <message>
        <source>pipe</source>
        <extracomment>Type column of a named pipe (FIFO) on the server</extracomment>
        <translation>tube</translation>
    </message>
    <message>
        <source>socket</source>
        <extracomment>Type column of a socket on the server</extracomment>
        <translation>socket</translation>
    </message>
    <message>
        <source>device</source>
        <extracomment>Type column of a device file on the server</extracomment>
        <translation>périphérique</translation>
    </message>
</context>
</TS>
