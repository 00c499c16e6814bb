; The Windows installer of the viewer, made by ./package-windows with NSIS:
;   makensis -INPUTCHARSET UTF8 -DVERSION=0.1.0 -DSTAGE=<folder of the programs> -DUNINSTALL_LIST=<its removal lines>
;            -DLICENSE_FILE=<licence and notices, text> -DOUTFILE=<setup.exe> nirs-vx31.nsi
;
; Shows the licence (Apache License 2.0, then the notices of the libraries
; built in) before anything is installed. Installs for the current user (no
; administrator needed) or for every user of the machine: the choice is asked
; on the page after the licence, or given as
; /CurrentUser or /AllUsers with /S for a silent install. Adds a Start-menu
; entry, opens .VMR measurement files with the viewer, and registers an
; uninstaller in "Apps & features".

; A 64-bit installer, as the programs are (wine64 runs no 32-bit one either).
Target amd64-unicode
SetCompressor /SOLID lzma

!define APPNAME "NIRS VX31 Viewer"
!define APPKEY "nirs-vx31"
!define PROGID "NIRSVX31.Measurement"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPKEY}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "NIRS VX31"
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!include MultiUser.nsh
!include MUI2.nsh

Name "${APPNAME}"
OutFile "${OUTFILE}"
BrandingText "${APPNAME} ${VERSION}"

!define MUI_ICON "${STAGE}\nirs-vx31.ico"
!define MUI_UNICON "${STAGE}\nirs-vx31.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\nirs-vx31.exe"
!define MUI_FINISHPAGE_RUN_PARAMETERS "--home-folder"

; Read, not agreed to: the Apache licence asks nothing of a user, so the
; page has a Next button instead of "I agree".
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LicenceNote)"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

LangString LicenceNote ${LANG_JAPANESE} "このプログラムは Apache License 2.0 で配布されています。全文はインストール先の LICENSE にもあります。"
LangString LicenceNote ${LANG_ENGLISH} "This program is distributed under the Apache License 2.0. The full text is also in LICENSE in the installation folder."

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${APPNAME} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "2025 NIRS VX31 viewer maintainers"

Function .onInit
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  ; Everything the stage holds: the programs, Qt and the C++ run-time, the
  ; plugins, the fonts and the example measurements.
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The Start-menu entry starts the viewer in the user's home folder, where
  ; it keeps NIRS_VX31\Data (the program's own folder may not be writable).
  CreateShortcut "$SMPROGRAMS\${APPNAME}.lnk" "$INSTDIR\nirs-vx31.exe" "--home-folder" "$INSTDIR\nirs-vx31.ico"

  ; .VMR files open with the viewer (HKCU for this user, HKLM for all).
  WriteRegStr SHCTX "Software\Classes\.VMR" "" "${PROGID}"
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "VX31 measurement"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\nirs-vx31.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\nirs-vx31.exe" --home-folder -- "%1"'
  WriteRegStr SHCTX "Software\Classes\Applications\nirs-vx31.exe\SupportedTypes" ".VMR" ""

  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayName" "${APPNAME}"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\nirs-vx31.exe,0"
  WriteRegStr SHCTX "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoRepair" 1

  ; Explorer shows the new association without a restart.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${APPNAME}.lnk"
  ; The association is removed only while it is still this program's.
  ReadRegStr $0 SHCTX "Software\Classes\.VMR" ""
  StrCmp $0 "${PROGID}" 0 +2
    DeleteRegKey SHCTX "Software\Classes\.VMR"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  DeleteRegKey SHCTX "Software\Classes\Applications\nirs-vx31.exe"
  DeleteRegKey SHCTX "${UNINSTKEY}"
  ; Only what was installed: measurements the user keeps elsewhere stay.
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
