<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Configuration</name>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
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
        <translation>Choisissez l&apos;unité de la limite de bande passante : octets, kilooctets, mégaoctets, gigaoctets ou pétaoctets</translation>
    </message>
    <message>
        <source>Toolbar view</source>
        <translation>Affichage de la barre d&apos;outils</translation>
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
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Return</source>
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
        <source>Filter...</source>
        <translation>Filtrer...</translation>
    </message>
    <message>
        <source>Click on file to stop downloading</source>
        <translation>Cliquez sur un fichier pour arrêter son téléchargement</translation>
    </message>
    <message>
        <source>%p%</source>
        <translation>%p%</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Change save folder</source>
        <translation>Changer le dossier d&apos;enregistrement</translation>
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
        <translation>Cliquez sur ce menu pour télécharger le dossier entier</translation>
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
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>hidden service</source>
        <translation>service caché</translation>
    </message>
    <message>
        <source>B</source>
        <translation>o</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>Ko</translation>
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
        <source>The process failed to start. Either the invoked program is missing, or you may have insufficient permissions or resources to invoke the program.</source>
        <translation>Le processus n&apos;a pas pu démarrer. Soit le programme appelé est absent, soit vous n&apos;avez pas les droits ou les ressources nécessaires pour le lancer.</translation>
    </message>
    <message>
        <source>The process crashed some time after starting successfully.</source>
        <translation>Le processus s&apos;est arrêté brutalement quelque temps après avoir démarré correctement.</translation>
    </message>
    <message>
        <source>The last waitFor...() function timed out. The state of QProcess is unchanged, and you can try calling waitFor...() again.</source>
        <translation>Le délai de la dernière fonction waitFor...() a expiré. L&apos;état de QProcess est inchangé et vous pouvez rappeler waitFor...().</translation>
    </message>
    <message>
        <source>An error occurred when attempting to read from the process. For example, the process may not be running.</source>
        <translation>Une erreur s&apos;est produite lors de la lecture depuis le processus. Par exemple, le processus n&apos;est peut-être pas en cours d&apos;exécution.</translation>
    </message>
    <message>
        <source>An error occurred when attempting to write to the process. For example, the process may not be running, or it may have closed its input channel.</source>
        <translation>Une erreur s&apos;est produite lors de l&apos;écriture vers le processus. Par exemple, le processus n&apos;est peut-être pas en cours d&apos;exécution, ou il a fermé son canal d&apos;entrée.</translation>
    </message>
    <message>
        <source>An unknown error occurred. This is the default return value of error().</source>
        <translation>Une erreur inconnue s&apos;est produite. C&apos;est la valeur de retour par défaut de error().</translation>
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
        <translation>Ko/s</translation>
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
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Auteur</translation>
    </message>
    <message>
        <source>EMail</source>
        <translation>Courriel</translation>
    </message>
    <message>
        <source>Source code</source>
        <translation>Code source</translation>
    </message>
    <message>
        <source>You click on file to enqueue it, and Brevoli Download one file a time</source>
        <translation>Cliquez sur un fichier pour le mettre en file d&apos;attente : Brevoli télécharge un fichier à la fois</translation>
    </message>
    <message>
        <source>A list of interrupted downloads exists, do you want to continue downloading ? if not the list will be cleared</source>
        <translation>Des téléchargements ont été interrompus. Voulez-vous les reprendre ? Sinon, la liste sera effacée</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>The server address is not valid: </source>
        <translation>L&apos;adresse du serveur n&apos;est pas valide : </translation>
    </message>
    <message>
        <source> Request</source>
        <translation> - Demande</translation>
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
        <source>Authentication failed</source>
        <translation>Échec de l&apos;authentification</translation>
    </message>
    <message>
        <source>The processus does&apos;nt respond: </source>
        <translation>Le processus ne répond pas : </translation>
    </message>
    <message>
        <source>Dir</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Choose folder where to save file</source>
        <translation>Choisissez le dossier où enregistrer le fichier</translation>
    </message>
    <message>
        <source>Since the save path is linked to service, you need to select a service before you can select a folder</source>
        <translation>Le dossier d&apos;enregistrement étant propre à chaque service, choisissez d&apos;abord un service avant de choisir un dossier</translation>
    </message>
    <message>
        <source>File is partially downloaded. Do you want to resume download ? if no, the file will be deleted from destination directory</source>
        <translation>Le fichier est partiellement téléchargé. Voulez-vous reprendre le téléchargement ? Sinon, le fichier sera supprimé du dossier de destination</translation>
    </message>
    <message>
        <source>File is already downloaded. Do you want to reload it ? The old file will be deleted</source>
        <translation>Le fichier est déjà téléchargé. Voulez-vous le télécharger à nouveau ? L&apos;ancien fichier sera supprimé</translation>
    </message>
    <message>
        <source>File is already downloading</source>
        <translation>Le fichier est déjà en cours de téléchargement</translation>
    </message>
    <message>
        <source>Starting downloading
</source>
        <translation>Début du téléchargement
</translation>
    </message>
    <message>
        <source>Do you want to stop downloading and delete this file from download queue ?</source>
        <translation>Voulez-vous arrêter le téléchargement et retirer ce fichier de la file d&apos;attente ?</translation>
    </message>
    <message>
        <source>Do you want to delete this file from download queue ?</source>
        <translation>Voulez-vous retirer ce fichier de la file d&apos;attente ?</translation>
    </message>
    <message>
        <source>finished</source>
        <translation>terminé</translation>
    </message>
    <message>
        <source>Rsync process crashed</source>
        <translation>Le processus rsync s&apos;est arrêté brutalement</translation>
    </message>
    <message>
        <source>stopped by user</source>
        <translation>arrêté par l&apos;utilisateur</translation>
    </message>
    <message>
        <source>
Do you want to retry?</source>
        <translation>
Voulez-vous réessayer ?</translation>
    </message>
    <message>
        <source>Download </source>
        <translation>Téléchargement </translation>
    </message>
    <message>
        <source>No save folder was chosen, so this download was removed from the queue:
</source>
        <translation>Aucun dossier d&apos;enregistrement n&apos;a été choisi, ce téléchargement a donc été retiré de la file d&apos;attente :
</translation>
    </message>
    <message>
        <source>No save folder was chosen for %1, so the interrupted downloads were not restored. They will be offered again at the next start.</source>
        <translation>Aucun dossier d&apos;enregistrement n&apos;a été choisi pour %1, les téléchargements interrompus n&apos;ont donc pas été restaurés. Ils vous seront proposés de nouveau au prochain démarrage.</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>The program will keep running in the system tray. To terminate the program, choose &lt;b&gt;Quit&lt;/b&gt; in the context menu of the system tray entry.</source>
        <translation>Le programme continuera de fonctionner dans la zone de notification. Pour le quitter, choisissez &lt;b&gt;Quitter&lt;/b&gt; dans le menu contextuel de son icône.</translation>
    </message>
    <message>
        <source>Exiting will stop downloading, and will clear the download queue.
Do you want to exit ?</source>
        <translation>Quitter arrêtera le téléchargement et videra la file d&apos;attente.
Voulez-vous quitter ?</translation>
    </message>
    <message>
        <source>Clicking Save button, You can save the list of downloads
</source>
        <translation>Le bouton Enregistrer vous permet de sauvegarder la liste des téléchargements
</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>échoué</translation>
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
        <translation>Action demandée non prise en charge : une action ou une option non prise en charge a été utilisée.</translation>
    </message>
    <message>
        <source>Error starting client-server protocol. There was an error starting the client-server protocol.</source>
        <translation>Erreur au démarrage du protocole client-serveur. Une erreur s&apos;est produite au démarrage du protocole client-serveur.</translation>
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
        <translation>Erreur rsync :
</translation>
    </message>
</context>
<context>
    <name>windowAbout</name>
    <message>
        <source>About Brevoli</source>
        <translation>À propos de Brevoli</translation>
    </message>
</context>
</TS>
