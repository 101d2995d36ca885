; The setup program a person double-clicks, built beside the MSI by Debian's
; makensis (make-setup.sh): in Russian, it says what is installed where,
; asks that a running Тарабон be closed first, installs the MSI it carries
; (so the installed programs, the Start menu shortcut and the entry in the
; list of installed programs are the MSI's, and removed as the MSI's),
; shows its progress and its end, and offers to start Тарабон. The MSI
; itself stays the silent install for administrators (msiexec /i … /qn).
; Defines: VERSION, PROCESSOR (x86_64 or i686), MSI, ICON, OUT.

Unicode true
RequestExecutionLevel user
ManifestSupportedOS all
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh

Name "Тарабон"
Caption "Установка Тарабона ${VERSION}"
OutFile "${OUT}"
BrandingText "Тарабон ${VERSION}"
; Where the MSI puts the programs, for the person alone.
InstallDir "$LOCALAPPDATA\Programs\Tarabon"
ShowInstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"

!define MUI_ICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "Прервать установку Тарабона?"

!define MUI_WELCOMEPAGE_TITLE "Установка Тарабона ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "Тарабон — программа-собеседник. Он будет установлен только для вас, без прав администратора, в папку$\r$\n$\r$\n$INSTDIR$\r$\n$\r$\nа именно: tarabon.exe (окно программы), tarabon-console.exe (тот же собеседник в командной строке), README.txt и LICENSE.txt. В меню «Пуск» появится ярлык «Тарабон». Удалить программу можно через список установленных программ.$\r$\n$\r$\nЕсли Тарабон запущен, закройте его перед установкой.$\r$\n$\r$\nНажмите «Установить»."
!define MUI_PAGE_CUSTOMFUNCTION_SHOW InstallButton
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE NoneRunning
!insertmacro MUI_PAGE_WELCOME

; The progress page stays at its end, with what was installed where, until
; the person goes on.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_INSTFILES

!define MUI_FINISHPAGE_TITLE "Тарабон установлен"
!define MUI_FINISHPAGE_TEXT "Тарабон ${VERSION} установлен в папку$\r$\n$\r$\n$INSTDIR$\r$\n$\r$\nЗапускайте его ярлыком «Тарабон» в меню «Пуск»."
!define MUI_FINISHPAGE_RUN "$INSTDIR\tarabon.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Запустить Тарабон"
!define MUI_FINISHPAGE_BUTTON "Готово"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_LANGUAGE "Russian"


VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "Тарабон"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка Тарабона"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "Разработчики Тарабона"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "© Разработчики Тарабона, 2026"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"

Function .onInit
!if ${PROCESSOR} == x86_64
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "Эта сборка Тарабона — для 64-разрядной Windows. Для этой Windows возьмите 32-разрядную: tarabon-${VERSION}-windows-i686-setup.exe."
    Abort
  ${EndIf}
!endif
FunctionEnd

; The welcome page's button installs: nothing is asked in between.
Function InstallButton
  GetDlgItem $0 $HWNDPARENT 1
  SendMessage $0 ${WM_SETTEXT} 0 "STR:&Установить"
FunctionEnd

; A running Тарабон keeps its files: the person is asked to close it, and
; may try again or give up. Its windows are of the class its program names;
; a console program is found by its file being in use.
Function NoneRunning
  ${Do}
    FindWindow $0 "tarabonForm"
    StrCpy $1 ""
    ${If} $0 == 0
    ${AndIf} ${FileExists} "$INSTDIR\tarabon-console.exe"
      ClearErrors
      FileOpen $2 "$INSTDIR\tarabon-console.exe" a
      ${If} ${Errors}
        StrCpy $1 "in use"
      ${Else}
        FileClose $2
      ${EndIf}
    ${EndIf}
    ${If} $0 == 0
    ${AndIf} $1 == ""
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Тарабон сейчас запущен.$\r$\nЗакройте его и нажмите «Повтор»." IDRETRY +2
    Abort
  ${Loop}
FunctionEnd

; Each file the MSI put in place, named as it is found there.
!macro Installed path
  ${If} ${FileExists} "${path}"
    DetailPrint "  ${path}"
  ${Else}
    DetailPrint "  нет ${path}"
  ${EndIf}
!macroend

Section
  DetailPrint "Установка Тарабона ${VERSION} в $INSTDIR"
  ; The steps' own names say nothing to a person: the MSI's work is named.
  SetDetailsPrint none
  InitPluginsDir
  SetOutPath "$PLUGINSDIR"
  File "/oname=tarabon.msi" "${MSI}"
  SetOutPath "$TEMP"
  SetDetailsPrint textonly
  DetailPrint "Копирование файлов…"
  SetDetailsPrint none
!if ${PROCESSOR} == x86_64
  ; The system's own 64-bit installer, not its 32-bit copy.
  ${DisableX64FSRedirection}
!endif
  ExecWait '"$SYSDIR\msiexec.exe" /i "$PLUGINSDIR\tarabon.msi" /qn' $0
!if ${PROCESSOR} == x86_64
  ${EnableX64FSRedirection}
!endif
  SetDetailsPrint both
  ${If} $0 == 3010
    DetailPrint "Тарабон будет обновлён после перезагрузки (код 3010)."
  ${ElseIf} $0 != 0
    DetailPrint "Установка не удалась (код $0)."
    MessageBox MB_OK|MB_ICONSTOP "Установка Тарабона не удалась (код $0). Если уже установлена более новая версия, эта поставлена не будет."
    Abort
  ${EndIf}
  DetailPrint "Установлено:"
  !insertmacro Installed "$INSTDIR\tarabon.exe"
  !insertmacro Installed "$INSTDIR\tarabon-console.exe"
  !insertmacro Installed "$INSTDIR\README.txt"
  !insertmacro Installed "$INSTDIR\LICENSE.txt"
  ${If} ${FileExists} "$SMPROGRAMS\Тарабон.lnk"
    DetailPrint "  ярлык «Тарабон» в меню «Пуск»"
  ${EndIf}
SectionEnd
