; What the installer (installer.nsi) and the uninstaller (uninstaller.nsi) share: the settings of
; a 64-bit, DPI-aware program with a French interface, their version information, their exit codes,
; and the check that the program is not running.
;
; Exit codes, the same in both (NSIS's own are 0, 1 and 2):
;   0  done
;   1  cancelled by the user
;   2  the installation stopped on a file it could not write (NSIS's own abort)
;   3  Ravinelle is running: nothing was changed
;   4  installer: the folder cannot be used (a file of that name, a missing drive, no right to
;      write there): nothing was changed
;   5  installer: the copy installed before into another folder could not be removed: nothing was
;      installed, and what is left of that copy is kept with its uninstaller and its entry
;   6  uninstaller: some of the program's files could not be removed: they are kept, with the
;      uninstaller and the Add/Remove programs entry, for another try
; Each failure's reason is also written in the details and, when not silent, shown in a box.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; The installed files get the time of their install, not of the build: the same sources make the
; same installer.
SetDateSave off
ManifestDPIAware true
RequestExecutionLevel admin
ShowInstDetails nevershow

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "${FILES}"

!define NAME "Ravinelle"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ravinelle"
!define EXIT_CANCELLED 1
!define EXIT_RUNNING 3
!define EXIT_FOLDER 4
!define EXIT_OLD_COPY 5
!define EXIT_KEPT 6

LoadLanguageFile "${NSISDIR}\Contrib\Language files\French.nlf"

; The version information of the executable being made: what it is and its file name.
!macro VersionInformation description filename
    VIProductVersion "${VERSION}.0"
    VIFileVersion "${VERSION}.0"
    VIAddVersionKey /LANG=1036 "CompanyName" "${NAME}"
    VIAddVersionKey /LANG=1036 "ProductName" "${NAME}"
    VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
    VIAddVersionKey /LANG=1036 "FileDescription" "${description}"
    VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
    VIAddVersionKey /LANG=1036 "InternalName" "${filename}"
    VIAddVersionKey /LANG=1036 "OriginalFilename" "${filename}"
    VIAddVersionKey /LANG=1036 "LegalCopyright" "Licence MIT"
!macroend

; Ends the run with exit code code, its reason text in the details and, when not silent, in a box.
!macro Fail code text
    DetailPrint "${text}"
    MessageBox MB_OK|MB_ICONSTOP "${text}" /SD IDOK
    SetErrorLevel ${code}
    Quit
!macroend

; The program holds the named mutex MUTEX while it runs. Asks the user to close it, as often as
; they retry; a cancel, or a silent run, ends the run with nothing changed.
!macro RefuseWhileRunning what
    Function RefuseWhileRunning
        retry:
        System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${MUTEX}") p .r0'
        ${If} $0 != 0
            System::Call 'kernel32::CloseHandle(p r0)'
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
                "Ravinelle est en cours d'exécution.$\r$\n$\r$\nFermez toutes ses fenêtres, puis cliquez sur Réessayer pour continuer ${what}." \
                /SD IDCANCEL IDRETRY retry
            DetailPrint "Ravinelle est en cours d'exécution : rien n'a été modifié."
            SetErrorLevel ${EXIT_RUNNING}
            Quit
        ${EndIf}
    FunctionEnd
!macroend
