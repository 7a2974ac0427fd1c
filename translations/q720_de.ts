<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CommandTable</name>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>Druck&amp;vorschau</translation>
    </message>
    <message>
        <source>Print S&amp;etup...</source>
        <translation>Drucker&amp;einrichtung...</translation>
    </message>
    <message>
        <source>Export to P&amp;DF...</source>
        <translation>Als &amp;PDF exportieren...</translation>
    </message>
    <message>
        <source>&amp;History...</source>
        <translation>&amp;Historie...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Start - Reading Measure Data</source>
        <translation>S&amp;tart - Messwerte lesen</translation>
    </message>
    <message>
        <source>St&amp;op - Reading Measure Data</source>
        <translation>Sto&amp;pp - Messwerte lesen</translation>
    </message>
    <message>
        <source>&amp;Read Parameters...</source>
        <translation>Parameter &amp;lesen...</translation>
    </message>
    <message>
        <source>&amp;Write Parameters...</source>
        <translation>Parameter &amp;schreiben...</translation>
    </message>
    <message>
        <source>&amp;About Q720...</source>
        <translation>&amp;Über Q720...</translation>
    </message>
    <message>
        <source>&amp;System...</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>&amp;System...</translation>
    </message>
    <message>
        <source>Se&amp;nsor...</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Se&amp;nsor...</translation>
    </message>
    <message>
        <source>&amp;Analog Output...</source>
        <translation>&amp;Analogausgang...</translation>
    </message>
    <message>
        <source>&amp;Limits...</source>
        <translation>&amp;Grenzwerte...</translation>
    </message>
    <message>
        <source>&amp;Relay Control...</source>
        <translation>&amp;Relaissteuerung...</translation>
    </message>
    <message>
        <source>&amp;Parameter Protection...</source>
        <translation>&amp;Parameterschutz...</translation>
    </message>
    <message>
        <source>&amp;Configuration Name...</source>
        <translation>&amp;Konfigurationsname...</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Symbolleiste</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>Status&amp;leiste</translation>
    </message>
    <message>
        <source>&amp;Differences...</source>
        <translation>&amp;Unterschiede...</translation>
    </message>
    <message>
        <source>&amp;Interface...</source>
        <translation>&amp;Schnittstelle...</translation>
    </message>
    <message>
        <source>&amp;Display Interval...</source>
        <translation>&amp;Anzeigeintervall...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Über...</translation>
    </message>
    <message>
        <source>Serial &amp;Number...</source>
        <translation>Serien&amp;nummer...</translation>
    </message>
    <message>
        <source>&amp;Calibration...</source>
        <translation>&amp;Kalibration...</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Q720</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>&amp;Q720</translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation>&amp;Konfiguration</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>S&amp;ettings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;?</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>&amp;?</translation>
    </message>
</context>
<context>
    <name>MeasureFields</name>
    <message>
        <source>Actual Value</source>
        <translation>Istwert</translation>
    </message>
    <message>
        <source>Analog Output Value</source>
        <translation>Analogausgangswert</translation>
    </message>
    <message>
        <source>Relay 1</source>
        <translation>Relais 1</translation>
    </message>
    <message>
        <source>Relay 2</source>
        <translation>Relais 2</translation>
    </message>
    <message>
        <source>Relay 3</source>
        <translation>Relais 3</translation>
    </message>
    <message>
        <source>Relay 4</source>
        <translation>Relais 4</translation>
    </message>
    <message>
        <source>Global Alarm</source>
        <translation>Sammelalarm</translation>
    </message>
    <message>
        <source>System Alarm</source>
        <translation>Systemalarm</translation>
    </message>
    <message>
        <source>Sensor Current</source>
        <translation>Sensorstrom</translation>
    </message>
    <message>
        <source>Sensor Voltage</source>
        <translation>Sensorspannung</translation>
    </message>
    <message>
        <source>Limit 1</source>
        <translation>GW 1</translation>
    </message>
    <message>
        <source>Limit 2</source>
        <translation>GW 2</translation>
    </message>
    <message>
        <source>Limit 3</source>
        <translation>GW 3</translation>
    </message>
    <message>
        <source>Limit 4</source>
        <translation>GW 4</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Binary Input B1</source>
        <translation>Binäreingang B1</translation>
    </message>
    <message>
        <source>Binary Input B2</source>
        <translation>Binäreingang B2</translation>
    </message>
    <message>
        <source>Switch A/B</source>
        <translation>Umschaltung A/B</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Error Message  &lt; Interface &gt;</source>
        <translation>Fehlermeldung  &lt; Schnittstelle &gt;</translation>
    </message>
    <message>
        <source>The serial Interface </source>
        <translation>Die serielle Schnittstelle </translation>
    </message>
    <message>
        <source> is not available !</source>
        <translation> ist nicht verfügbar !</translation>
    </message>
    <message>
        <source>E&amp;xtra answer time (lines with latency: network serial servers, USB adapters):</source>
        <translation>&amp;Zusätzliche Antwortzeit (Leitungen mit Latenz: serielle Netzwerkserver, USB-Adapter):</translation>
    </message>
    <message>
        <source>The extra answer time must be a whole number of milliseconds from 0 to %1.
-&gt; Nothing has been sent</source>
        <translation>Die zusätzliche Antwortzeit muss eine ganze Zahl von Millisekunden zwischen 0 und %1 sein.
-&gt; Es wurde nichts gesendet</translation>
    </message>
    <message>
        <source>Error Message  &lt; Communication &gt;</source>
        <translation>Fehlermeldung  &lt; Kommunikation &gt;</translation>
    </message>
    <message>
        <source>No answer from Q720 received !
-&gt; Timeout</source>
        <translation>Keine Antwort vom Q720 erhalten !
-&gt; Zeitüberschreitung</translation>
    </message>
    <message>
        <source>PC received not all Data from Q720.
-&gt; Timeout</source>
        <translation>Der PC hat nicht alle Daten vom Q720 erhalten.
-&gt; Zeitüberschreitung</translation>
    </message>
    <message>
        <source>PC received no Echo from Q720.
-&gt; Timeout or RS-232 Cable not connected</source>
        <translation>Der PC hat kein Echo vom Q720 erhalten.
-&gt; Zeitüberschreitung oder RS-232-Kabel nicht angeschlossen</translation>
    </message>
    <message>
        <source>PC received wrong Echo.
-&gt; Data collision</source>
        <translation>Der PC hat ein falsches Echo erhalten.
-&gt; Datenkollision</translation>
    </message>
    <message>
        <source>Q720 received wrong CheckSum.
-&gt; Data collision</source>
        <translation>Das Q720 hat eine falsche Prüfsumme erhalten.
-&gt; Datenkollision</translation>
    </message>
    <message>
        <source>PC received wrong CheckSum.
-&gt; Data collision</source>
        <translation>Der PC hat eine falsche Prüfsumme erhalten.
-&gt; Datenkollision</translation>
    </message>
    <message>
        <source>PC received unintelligible response.
-&gt; Data collision</source>
        <translation>Der PC hat eine unverständliche Antwort erhalten.
-&gt; Datenkollision</translation>
    </message>
    <message>
        <source>PC received response to another command.</source>
        <translation>Der PC hat die Antwort auf einen anderen Befehl erhalten.</translation>
    </message>
    <message>
        <source>Q720 has sent Error %1 .</source>
        <translation>Das Q720 hat den Fehler %1 gemeldet.</translation>
    </message>
    <message>
        <source>Tachometer Q720</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Tachometer Q720</translation>
    </message>
    <message>
        <source>Ready.</source>
        <translation>Bereit.</translation>
    </message>
    <message>
        <source>Start displaying actual measure data from the connected Q720.</source>
        <translation>Startet die Anzeige der aktuellen Messwerte des angeschlossenen Q720.</translation>
    </message>
    <message>
        <source>Stop displaying actual measure data from the connected Q720.</source>
        <translation>Beendet die Anzeige der aktuellen Messwerte des angeschlossenen Q720.</translation>
    </message>
    <message>
        <source>Read the parameters from the connected Q720.</source>
        <translation>Liest die Parameter aus dem angeschlossenen Q720.</translation>
    </message>
    <message>
        <source>Write the parameters into the connected Q720.</source>
        <translation>Schreibt die Parameter in das angeschlossene Q720.</translation>
    </message>
    <message>
        <source>Display informations about the connected Q720.</source>
        <translation>Zeigt Informationen über das angeschlossene Q720 an.</translation>
    </message>
    <message>
        <source>Configuration of Machine Factor, Fix Time, Display and Alarm Definition ...</source>
        <translation>Konfiguration von Maschinenfaktor, Torzeit, Anzeige und Alarmdefinition ...</translation>
    </message>
    <message>
        <source>Configuration of Sensor Supply, Trigger Level and Sensor Current ...</source>
        <translation>Konfiguration von Sensorspeisung, Triggerpegel und Sensorstrom ...</translation>
    </message>
    <message>
        <source>Configuration of Measuring Range (Zero and Full Values) and Output Range ...</source>
        <translation>Konfiguration von Messbereich (Null- und Endwert) und Ausgangsbereich ...</translation>
    </message>
    <message>
        <source>Configuration of Relay Control...</source>
        <translation>Konfiguration der Relaissteuerung ...</translation>
    </message>
    <message>
        <source>Configuration of Limits (Limit 1...2) ...</source>
        <translation>Konfiguration der Grenzwerte (Grenzwert 1...2) ...</translation>
    </message>
    <message>
        <source>Configuration of Parameter Protection und Pass Number ...</source>
        <translation>Konfiguration von Parameterschutz und Kennzahl ...</translation>
    </message>
    <message>
        <source>Configuration of Configuration Name ...</source>
        <translation>Konfiguration des Konfigurationsnamens ...</translation>
    </message>
    <message>
        <source>PC-Configuration of the serial interface and communication.</source>
        <translation>PC-Einstellung der seriellen Schnittstelle und der Kommunikation.</translation>
    </message>
    <message>
        <source>PC-Configuration of the display interval of Q720 measure data.</source>
        <translation>PC-Einstellung des Anzeigeintervalls der Q720-Messwerte.</translation>
    </message>
    <message>
        <source>Change serial number of the connected Q720.</source>
        <translation>Ändert die Seriennummer des angeschlossenen Q720.</translation>
    </message>
    <message>
        <source>Display calibration values and make possible a new calibration of the Q720.</source>
        <translation>Zeigt die Kalibrierwerte an und ermöglicht eine neue Kalibration des Q720.</translation>
    </message>
    <message>
        <source>Create a new configuration file with standard parameters.</source>
        <translation>Erstellt eine neue Konfigurationsdatei mit Standardparametern.</translation>
    </message>
    <message>
        <source>Open an existing configuration file.</source>
        <translation>Öffnet eine vorhandene Konfigurationsdatei.</translation>
    </message>
    <message>
        <source>Save the configuration file.</source>
        <translation>Speichert die Konfigurationsdatei.</translation>
    </message>
    <message>
        <source>Save the configuration file with a new name.</source>
        <translation>Speichert die Konfigurationsdatei unter einem neuen Namen.</translation>
    </message>
    <message>
        <source>Change the printer and printing options.</source>
        <translation>Ändert den Drucker und die Druckoptionen.</translation>
    </message>
    <message>
        <source>Print the configuration file.</source>
        <translation>Druckt die Konfigurationsdatei.</translation>
    </message>
    <message>
        <source>Display the configuration file as printed</source>
        <translation>Zeigt die Konfigurationsdatei so, wie sie gedruckt wird</translation>
    </message>
    <message>
        <source>Save the configuration report as a PDF file.</source>
        <translation>Speichert den Konfigurationsbericht als PDF-Datei.</translation>
    </message>
    <message>
        <source>Open this configuration file.</source>
        <translation>Öffnet diese Konfigurationsdatei.</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright.</source>
        <translation>Zeigt Programminformationen, Versionsnummer und Copyright an.</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save configuration file.</source>
        <translation>Beendet das Programm; fragt, ob die Konfigurationsdatei gespeichert werden soll.</translation>
    </message>
    <message>
        <source>Show or hide the toolbar.</source>
        <translation>Blendet die Symbolleiste ein oder aus.</translation>
    </message>
    <message>
        <source>Show or hide the status bar.</source>
        <translation>Blendet die Statusleiste ein oder aus.</translation>
    </message>
    <message>
        <source>Show the parameters that the last Read Parameters changed.</source>
        <translation>Zeigt die Parameter, die beim letzten Lesen der Parameter geändert wurden.</translation>
    </message>
    <message>
        <source>Confirmation  &lt; Read Parameters &gt;</source>
        <translation>Bestätigung  &lt; Parameter lesen &gt;</translation>
    </message>
    <message>
        <source>Confirmation  &lt; Write Parameters &gt;</source>
        <translation>Bestätigung  &lt; Parameter schreiben &gt;</translation>
    </message>
    <message>
        <source>Are you sure to read the parameters from the connected Q720 ?</source>
        <translation>Wollen Sie die Parameter wirklich aus dem angeschlossenen Q720 lesen ?</translation>
    </message>
    <message>
        <source>Are you sure to write the parameters into the connected Q720 ?</source>
        <translation>Wollen Sie die Parameter wirklich in das angeschlossene Q720 schreiben ?</translation>
    </message>
    <message>
        <source>Reading configuration parameters from Q720.</source>
        <translation>Konfigurationsparameter werden aus dem Q720 gelesen.</translation>
    </message>
    <message>
        <source>Writing configuration parameters into Q720.</source>
        <translation>Konfigurationsparameter werden in das Q720 geschrieben.</translation>
    </message>
    <message>
        <source>Warning  &lt; Communication &gt;</source>
        <translation>Warnung  &lt; Kommunikation &gt;</translation>
    </message>
    <message>
        <source>The parameters%1 have not yet been (completely) written into the %2 !</source>
        <translation>Die Parameter%1 wurden noch nicht (vollständig) in das %2 geschrieben !</translation>
    </message>
    <message>
        <source>The parameters%1 were not (completely) read from %2 !</source>
        <translation>Die Parameter%1 wurden nicht (vollständig) aus dem %2 gelesen !</translation>
    </message>
    <message>
        <source>Parameter comparision  &lt; Configuration and Process Parameter &gt;</source>
        <translation>Parametervergleich  &lt; Konfiguration und Prozessparameter &gt;</translation>
    </message>
    <message>
        <source>The parameters read from %1 are identical to the corresponding parameters in the opened file.</source>
        <translation>Die aus dem %1 gelesenen Parameter sind identisch mit den entsprechenden Parametern der geöffneten Datei.</translation>
    </message>
    <message>
        <source>The modifications have not yet been saved in a file !
Would you like to save the modifications before reading the parameters from Q720 (again) ?</source>
        <translation>Die Änderungen wurden noch nicht in einer Datei gespeichert !
Möchten Sie die Änderungen speichern, bevor die Parameter (erneut) aus dem Q720 gelesen werden ?</translation>
    </message>
    <message>
        <source>The modifications have not yet been written into Q720 !
Would you like to write the modifications into Q720 now ?</source>
        <translation>Die Änderungen wurden noch nicht in das Q720 geschrieben !
Möchten Sie die Änderungen jetzt in das Q720 schreiben ?</translation>
    </message>
    <message>
        <source>Q720 Firmware (v%.2f) is not latest release. All parameters can be configured exept: Configuration -&gt; Sensor -&gt; Sensor Input -&gt; Digital (IQ)!</source>
        <translation>Die Q720-Firmware (v%.2f) ist nicht die neueste Version. Alle Parameter können konfiguriert werden außer: Konfiguration -&gt; Sensor -&gt; Sensoreingang -&gt; Digital (IQ)!</translation>
    </message>
    <message>
        <source>Error Message  &lt; Configuration &gt;</source>
        <translation>Fehlermeldung  &lt; Konfiguration &gt;</translation>
    </message>
    <message>
        <source>The connected %1 does not support the
Output Range &lt; %2 &gt; !</source>
        <translation>Das angeschlossene %1 unterstützt den
Ausgangsbereich &lt; %2 &gt; nicht !</translation>
    </message>
    <message>
        <source>The %1 has a Current Output instead of a Voltage Output !</source>
        <translation>Das %1 hat einen Stromausgang statt eines Spannungsausgangs !</translation>
    </message>
    <message>
        <source>The %1 has a Voltage Output instead of a Current Output !</source>
        <translation>Das %1 hat einen Spannungsausgang statt eines Stromausgangs !</translation>
    </message>
    <message>
        <source>The parameters of the %1 can&apos;t be read with the %2 PC-Software.</source>
        <translation>Die Parameter des %1 können mit der %2-PC-Software nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The parameters can&apos;t be written with the %2 PC-Software into the %1.</source>
        <translation>Die Parameter können mit der %2-PC-Software nicht in das %1 geschrieben werden.</translation>
    </message>
    <message>
        <source>The exponent input value must be within the range
-12 ... +12  !</source>
        <translation>Der Exponent muss im Bereich
-12 ... +12 liegen  !</translation>
    </message>
    <message>
        <source>Maximum %1 digits are allowed !</source>
        <translation>Maximal %1 Ziffern sind erlaubt !</translation>
    </message>
    <message>
        <source>Invalid Input  &lt; %1%2 &gt;</source>
        <translation>Ungültige Eingabe  &lt; %1%2 &gt;</translation>
    </message>
    <message>
        <source>Maximum %1 exponent digits are allowed !</source>
        <translation>Maximal %1 Ziffern im Exponenten sind erlaubt !</translation>
    </message>
    <message>
        <source>Maximum %1 mantissa digits are allowed !</source>
        <translation>Maximal %1 Ziffern in der Mantisse sind erlaubt !</translation>
    </message>
    <message>
        <source>The exponent symbol (E) must be entered after the concerned number !</source>
        <translation>Das Exponentenzeichen (E) muss nach der betreffenden Zahl eingegeben werden !</translation>
    </message>
    <message>
        <source>Only one exponent symbol (E) is allowed !</source>
        <translation>Nur ein Exponentenzeichen (E) ist erlaubt !</translation>
    </message>
    <message>
        <source>The sign (%1) must be entered on first position or directly entered after the exponent symbol (E) !</source>
        <translation>Das Vorzeichen (%1) muss an erster Stelle oder direkt nach dem Exponentenzeichen (E) eingegeben werden !</translation>
    </message>
    <message>
        <source>Only one decimal point (.) is allowed !</source>
        <translation>Nur ein Dezimalpunkt (.) ist erlaubt !</translation>
    </message>
    <message>
        <source>After the decimal point there is maximum 1 digit allowed !</source>
        <translation>Nach dem Dezimalpunkt ist maximal 1 Ziffer erlaubt !</translation>
    </message>
    <message>
        <source>After the decimal point there are maximum %1 digits allowed !</source>
        <translation>Nach dem Dezimalpunkt sind maximal %1 Ziffern erlaubt !</translation>
    </message>
    <message>
        <source>Before the decimal point there are maximum %1 digits allowed !</source>
        <translation>Vor dem Dezimalpunkt sind maximal %1 Ziffern erlaubt !</translation>
    </message>
    <message>
        <source>An unacceptable character has been entered !</source>
        <translation>Es wurde ein unzulässiges Zeichen eingegeben !</translation>
    </message>
    <message>
        <source>The input value must be within the range
%1 ... %2 !</source>
        <translation>Der Eingabewert muss im Bereich
%1 ... %2 liegen !</translation>
    </message>
    <message>
        <source>Too many characters entered!</source>
        <translation>Zu viele Zeichen eingegeben!</translation>
    </message>
    <message>
        <source>&lt; %1 &gt;  must be smaller than
&lt; %2 &gt;  !</source>
        <translation>&lt; %1 &gt;  muss kleiner sein als
&lt; %2 &gt;  !</translation>
    </message>
    <message>
        <source>Configuration  &lt; System &gt;</source>
        <translation>Konfiguration  &lt; System &gt;</translation>
    </message>
    <message>
        <source>Machine Factor</source>
        <translation>Maschinenfaktor</translation>
    </message>
    <message>
        <source>Fix Time</source>
        <translation>Torzeit</translation>
    </message>
    <message>
        <source>Q720 Display</source>
        <translation>Q720-Anzeige</translation>
    </message>
    <message>
        <source>Minimal displayed Actual Value</source>
        <translation>Kleinster angezeigter Istwert</translation>
    </message>
    <message>
        <source>Alarm Definition</source>
        <translation>Alarmdefinition</translation>
    </message>
    <message>
        <source>Configuration  &lt; Sensor &gt;</source>
        <translation>Konfiguration  &lt; Sensor &gt;</translation>
    </message>
    <message>
        <source>Sensor Current Monitoring</source>
        <translation>Sensorstromüberwachung</translation>
    </message>
    <message>
        <source>Sensor Current Minimum</source>
        <translation>Sensorstrom Minimum</translation>
    </message>
    <message>
        <source>Sensor Current Maximum</source>
        <translation>Sensorstrom Maximum</translation>
    </message>
    <message>
        <source>Sensor-Type</source>
        <translation>Sensortyp</translation>
    </message>
    <message>
        <source>Passive</source>
        <translation>Passiv</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Sensor Input</source>
        <translation>Sensoreingang</translation>
    </message>
    <message>
        <source>Analog (Sign.)</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Analog (Sign.)</translation>
    </message>
    <message>
        <source>Digital (IQ)</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Digital (IQ)</translation>
    </message>
    <message>
        <source>Configuration  &lt; Analog Output &gt;</source>
        <translation>Konfiguration  &lt; Analogausgang &gt;</translation>
    </message>
    <message>
        <source>Measuring Range</source>
        <translation>Messbereich</translation>
    </message>
    <message>
        <source>Zero Value</source>
        <translation>Nullwert</translation>
    </message>
    <message>
        <source>Full Value</source>
        <translation>Endwert</translation>
    </message>
    <message>
        <source>Output Range</source>
        <translation>Ausgangsbereich</translation>
    </message>
    <message>
        <source>Time Constant</source>
        <translation>Zeitkonstante</translation>
    </message>
    <message>
        <source>Configuration  &lt; Limits &gt;</source>
        <translation>Konfiguration  &lt; Grenzwerte &gt;</translation>
    </message>
    <message>
        <source>Limit %1</source>
        <translation>Grenzwert %1</translation>
    </message>
    <message>
        <source>Status</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Status</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Limit Low</source>
        <translation>Grenzwert unten</translation>
    </message>
    <message>
        <source>Limit High</source>
        <translation>Grenzwert oben</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Grenzwert</translation>
    </message>
    <message>
        <source>Configuration Name</source>
        <translation>Konfigurationsname</translation>
    </message>
    <message>
        <source>Configuration  &lt; Relay Control &gt;</source>
        <translation>Konfiguration  &lt; Relaissteuerung &gt;</translation>
    </message>
    <message>
        <source>Selection of Actuator</source>
        <translation>Auswahl der Umschaltquelle</translation>
    </message>
    <message>
        <source>Delay Time</source>
        <translation>Verzögerungszeit</translation>
    </message>
    <message>
        <source>s</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>s</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Relay</source>
        <translation>Relais</translation>
    </message>
    <message>
        <source>Switching of Control A/B</source>
        <translation>Umschaltung Steuerung A/B</translation>
    </message>
    <message>
        <source>Relay Assignment</source>
        <translation>Relaiszuordnung</translation>
    </message>
    <message>
        <source>Acknowledge</source>
        <translation>Quittierung</translation>
    </message>
    <message>
        <source>Pass Number</source>
        <translation>Kennzahl</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inaktiv</translation>
    </message>
    <message>
        <source>Instrument Type</source>
        <translation>Gerätetyp</translation>
    </message>
    <message>
        <source>Software Version</source>
        <translation>Softwareversion</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Calibration Date</source>
        <translation>Kalibrierdatum</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Date of printing</source>
        <translation>Druckdatum</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>of</source>
        <translation>von</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Last modification</source>
        <translation>Letzte Änderung</translation>
    </message>
    <message>
        <source>File not saved !</source>
        <translation>Datei nicht gespeichert !</translation>
    </message>
    <message>
        <source>Sensor Supply</source>
        <translation>Sensorspeisung</translation>
    </message>
    <message>
        <source>Trigger Level</source>
        <translation>Triggerpegel</translation>
    </message>
    <message>
        <source>Relay Control A</source>
        <translation>Relaissteuerung A</translation>
    </message>
    <message>
        <source>Relay Control B</source>
        <translation>Relaissteuerung B</translation>
    </message>
    <message>
        <source>Acknowledge A</source>
        <translation>Quittierung A</translation>
    </message>
    <message>
        <source>Acknowledge B</source>
        <translation>Quittierung B</translation>
    </message>
    <message>
        <source>Relay 3 Control A</source>
        <translation>Relais 3 Steuerung A</translation>
    </message>
    <message>
        <source>Relay 3 Control B</source>
        <translation>Relais 3 Steuerung B</translation>
    </message>
    <message>
        <source>Relay 4 Control A</source>
        <translation>Relais 4 Steuerung A</translation>
    </message>
    <message>
        <source>Relay 4 Control B</source>
        <translation>Relais 4 Steuerung B</translation>
    </message>
    <message>
        <source>Parameter Protection 1</source>
        <translation>Parameterschutz 1</translation>
    </message>
    <message>
        <source>Parameter Protection 2</source>
        <translation>Parameterschutz 2</translation>
    </message>
    <message>
        <source>Parameter Protection 3</source>
        <translation>Parameterschutz 3</translation>
    </message>
    <message>
        <source>Parameter Protection 4</source>
        <translation>Parameterschutz 4</translation>
    </message>
    <message>
        <source>Limit Mode</source>
        <translation>Grenzwertmodus</translation>
    </message>
    <message>
        <source>Limit Status</source>
        <translation>Grenzwertstatus</translation>
    </message>
    <message>
        <source>2 ms</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>2 ms</translation>
    </message>
    <message>
        <source>5 ms</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>5 ms</translation>
    </message>
    <message>
        <source>10 ms</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>10 ms</translation>
    </message>
    <message>
        <source>20 ms</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>20 ms</translation>
    </message>
    <message>
        <source>50 ms</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>50 ms</translation>
    </message>
    <message>
        <source>100 ms</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>100 ms</translation>
    </message>
    <message>
        <source>200 ms</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>200 ms</translation>
    </message>
    <message>
        <source>500 ms</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>500 ms</translation>
    </message>
    <message>
        <source>1 s</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>1 s</translation>
    </message>
    <message>
        <source>2 s</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>2 s</translation>
    </message>
    <message>
        <source>5 s</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>5 s</translation>
    </message>
    <message>
        <source>Actual Value</source>
        <translation>Istwert</translation>
    </message>
    <message>
        <source>Analog Output Value</source>
        <translation>Analogausgangswert</translation>
    </message>
    <message>
        <source>Relay Status</source>
        <translation>Relaisstatus</translation>
    </message>
    <message>
        <source>Maximum Actual Value</source>
        <translation>Maximaler Istwert</translation>
    </message>
    <message>
        <source>% Difference</source>
        <translation>% Abweichung</translation>
    </message>
    <message>
        <source>Acceleration</source>
        <translation>Beschleunigung</translation>
    </message>
    <message>
        <source>ONLY System Error</source>
        <translation>NUR Systemfehler</translation>
    </message>
    <message>
        <source>System Error OR Sensor Monitoring</source>
        <translation>Systemfehler ODER Sensorüberwachung</translation>
    </message>
    <message>
        <source>0 ... 20 mA</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>0 ... 20 mA</translation>
    </message>
    <message>
        <source>4 ... 20 mA</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>4 ... 20 mA</translation>
    </message>
    <message>
        <source>0 ... 10 V</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>0 ... 10 V</translation>
    </message>
    <message>
        <source>2 ... 10 V</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>2 ... 10 V</translation>
    </message>
    <message>
        <source>0 ... 5 mA</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>0 ... 5 mA</translation>
    </message>
    <message>
        <source>1 ... 5 mA</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>1 ... 5 mA</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Normal</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Inverse</source>
        <translation>Invers</translation>
    </message>
    <message>
        <source>none (always Control A)</source>
        <translation>keine (immer Steuerung A)</translation>
    </message>
    <message>
        <source>Binary Input B1</source>
        <translation>Binäreingang B1</translation>
    </message>
    <message>
        <source>Binary Input B2</source>
        <translation>Binäreingang B2</translation>
    </message>
    <message>
        <source>none (no hold function)</source>
        <translation>keine (ohne Haltefunktion)</translation>
    </message>
    <message>
        <source>with (hold function, relay active)</source>
        <translation>mit (Haltefunktion, Relais aktiv)</translation>
    </message>
    <message>
        <source>with (hold function, relay inactive)</source>
        <translation>mit (Haltefunktion, Relais inaktiv)</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>SensorMon.</source>
        <translation>Sensorüberw.</translation>
    </message>
    <message>
        <source>Limit 1</source>
        <translation>Grenzwert 1</translation>
    </message>
    <message>
        <source>Limit 2</source>
        <translation>Grenzwert 2</translation>
    </message>
    <message>
        <source>Limit 3</source>
        <translation>Grenzwert 3</translation>
    </message>
    <message>
        <source>Limit 4</source>
        <translation>Grenzwert 4</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Kalibration  &lt; Stromausgang Startwert &gt;</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Kalibration  &lt; Stromausgang Startwert &gt;</translation>
    </message>
    <message>
        <source>Schliessen Sie einen 50 Ohm Widerstand (0.01%) als Bürde am Stromausgang des Q720 an (Stecker X1-4, X2-4) und messen Sie die Spannung darüber mit einem Voltmeter (Messbereich: 0.5 V) .</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Schliessen Sie einen 50 Ohm Widerstand (0.01%) als Bürde am Stromausgang des Q720 an (Stecker X1-4, X2-4) und messen Sie die Spannung darüber mit einem Voltmeter (Messbereich: 0.5 V) .</translation>
    </message>
    <message>
        <source>Bitte verändern Sie nun, falls nötig, den Kalibrierwert so, dass das Voltmeter 200 mV ±250 uV anzeigt.</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Bitte verändern Sie nun, falls nötig, den Kalibrierwert so, dass das Voltmeter 200 mV ±250 uV anzeigt.</translation>
    </message>
    <message>
        <source>Der Stromausgang kann nicht kalibriert werden !
Der Messwert muss im Bereich von %1 liegen !</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Der Stromausgang kann nicht kalibriert werden !
Der Messwert muss im Bereich von %1 liegen !</translation>
    </message>
    <message>
        <source>Kalibration  &lt; Stromausgang Endwert &gt;</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Kalibration  &lt; Stromausgang Endwert &gt;</translation>
    </message>
    <message>
        <source>Schliessen Sie einen 50 Ohm Widerstand (0.01%) als Bürde am Stromausgang des Q720 an (Stecker X1-4, X2-4) und messen Sie die Spannung darüber mit einem Voltmeter (Messbereich: 5 V) .</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Schliessen Sie einen 50 Ohm Widerstand (0.01%) als Bürde am Stromausgang des Q720 an (Stecker X1-4, X2-4) und messen Sie die Spannung darüber mit einem Voltmeter (Messbereich: 5 V) .</translation>
    </message>
    <message>
        <source>Bitte verändern Sie nun, falls nötig, den Kalibrierwert so, dass das Voltmeter 1.0 V ±250 uV anzeigt.</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Bitte verändern Sie nun, falls nötig, den Kalibrierwert so, dass das Voltmeter 1.0 V ±250 uV anzeigt.</translation>
    </message>
    <message>
        <source>Kalibration  &lt; Spannungsausgang Startwert &gt;</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Kalibration  &lt; Spannungsausgang Startwert &gt;</translation>
    </message>
    <message>
        <source>Messen Sie die Spannung am Spannungsausgang des Q720 mit einem Voltmeter (Stecker X1-4, X2-4), (Messbereich: 20.0000 V) .</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Messen Sie die Spannung am Spannungsausgang des Q720 mit einem Voltmeter (Stecker X1-4, X2-4), (Messbereich: 20.0000 V) .</translation>
    </message>
    <message>
        <source>Bitte verändern Sie nun, falls nötig, den Kalibrierwert so, dass das Voltmeter 2 V ±0.0025 V anzeigt.</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Bitte verändern Sie nun, falls nötig, den Kalibrierwert so, dass das Voltmeter 2 V ±0.0025 V anzeigt.</translation>
    </message>
    <message>
        <source>Der Spannungsausgang kann nicht kalibriert werden !
Der Messwert muss im Bereich von %1 liegen !</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Der Spannungsausgang kann nicht kalibriert werden !
Der Messwert muss im Bereich von %1 liegen !</translation>
    </message>
    <message>
        <source>Kalibration  &lt; Spannungsausgang Endwert &gt;</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Kalibration  &lt; Spannungsausgang Endwert &gt;</translation>
    </message>
    <message>
        <source>Bitte verändern Sie nun, falls nötig, den Kalibrierwert so, dass das Voltmeter 10 V ±2.5 mV anzeigt.</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Bitte verändern Sie nun, falls nötig, den Kalibrierwert so, dass das Voltmeter 10 V ±2.5 mV anzeigt.</translation>
    </message>
    <message>
        <source>Kalibration  &lt; Quarzfrequenz &gt;</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Kalibration  &lt; Quarzfrequenz &gt;</translation>
    </message>
    <message>
        <source>Die Quarzfrequenz kann nicht kalibriert werden !
Der Messwert muss im Bereich von %1 liegen !</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Die Quarzfrequenz kann nicht kalibriert werden !
Der Messwert muss im Bereich von %1 liegen !</translation>
    </message>
    <message>
        <source>Kalibration  &lt; Sensorstrom Startwert &gt;</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Kalibration  &lt; Sensorstrom Startwert &gt;</translation>
    </message>
    <message>
        <source>Speisen Sie zwischen den Klemmen X3-2 und X4-2 einen Strom von 0,5 mA mit einem DC-Kalibrator ein. Ermitteln Sie nun den Kalibrierwert.</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Speisen Sie zwischen den Klemmen X3-2 und X4-2 einen Strom von 0,5 mA mit einem DC-Kalibrator ein. Ermitteln Sie nun den Kalibrierwert.</translation>
    </message>
    <message>
        <source>Sie können den Kalibrierwert nicht verändern, Sie können ihn jedoch mehrmals ermitteln.</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Sie können den Kalibrierwert nicht verändern, Sie können ihn jedoch mehrmals ermitteln.</translation>
    </message>
    <message>
        <source>0.5</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>0.5</translation>
    </message>
    <message>
        <source>Kalibration  &lt; Sensorstrom Endwert &gt;</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Kalibration  &lt; Sensorstrom Endwert &gt;</translation>
    </message>
    <message>
        <source>Speisen Sie zwischen den Klemmen X3-2 und X4-2 einen Strom von 27 mA mit einem DC-Kalibrator ein. Ermitteln Sie nun den Kalibrierwert.</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Speisen Sie zwischen den Klemmen X3-2 und X4-2 einen Strom von 27 mA mit einem DC-Kalibrator ein. Ermitteln Sie nun den Kalibrierwert.</translation>
    </message>
    <message>
        <source>27</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>27</translation>
    </message>
    <message>
        <source>Kalibration Q720</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Kalibration Q720</translation>
    </message>
    <message>
        <source>Sie haben neue Kalibrierwerte ermittelt, welche noch nicht ins Q720 geschrieben wurden !
Wollen Sie die eben durchgeführte Kalibration ignorieren ?</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Sie haben neue Kalibrierwerte ermittelt, welche noch nicht ins Q720 geschrieben wurden !
Wollen Sie die eben durchgeführte Kalibration ignorieren ?</translation>
    </message>
    <message>
        <source>Messwert</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Messwert</translation>
    </message>
    <message>
        <source>Kalibrierwert</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Kalibrierwert</translation>
    </message>
    <message>
        <source>Wählen Sie die Punkte, die Sie kalibrieren wollen, und klicken Sie auf &quot;Kalibration...&quot;. Jeder Punkt wird in einem eigenen Fenster kalibriert.
&quot;Speichern&quot; schreibt die neuen Kalibrierwerte mit dem heutigen Datum ins Q720, &quot;Abbrechen&quot; verwirft sie.</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Wählen Sie die Punkte, die Sie kalibrieren wollen, und klicken Sie auf &quot;Kalibration...&quot;. Jeder Punkt wird in einem eigenen Fenster kalibriert.
&quot;Speichern&quot; schreibt die neuen Kalibrierwerte mit dem heutigen Datum ins Q720, &quot;Abbrechen&quot; verwirft sie.</translation>
    </message>
    <message>
        <source>Die Quarzfrequenz kann nicht kalibriert werden !
Der Kalibrierwert %1 passt nicht ins Q720 !
Der Messwert muss im Bereich von %2 liegen !</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Die Quarzfrequenz kann nicht kalibriert werden !
Der Kalibrierwert %1 passt nicht ins Q720 !
Der Messwert muss im Bereich von %2 liegen !</translation>
    </message>
    <message>
        <source>%1 is a symbolic link that another user made in a shared folder: it is not followed.</source>
        <translation>%1 ist ein symbolischer Link, den ein anderer Benutzer in einem gemeinsamen Ordner angelegt hat: ihm wird nicht gefolgt.</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>The communication trace %1 cannot be written (%2); the operations go on without it.</source>
        <translation>Das Kommunikationsprotokoll %1 kann nicht geschrieben werden (%2); die Vorgänge laufen ohne es weiter.</translation>
    </message>
    <message>
        <source>its folder cannot be made</source>
        <translation>sein Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The settings file %1 is not a regular file or a link that may be followed: the settings are read as empty and not saved.</source>
        <translation>Die Einstellungsdatei %1 ist weder eine reguläre Datei noch ein Link, dem gefolgt werden darf: die Einstellungen werden als leer gelesen und nicht gespeichert.</translation>
    </message>
    <message>
        <source>%1 is a symbolic link, which is not followed.</source>
        <translation>%1 ist ein symbolischer Link, dem nicht gefolgt wird.</translation>
    </message>
    <message>
        <source>%1 belongs to another user: saving would make it yours, so it is not replaced.</source>
        <translation>%1 gehört einem anderen Benutzer: Speichern würde sie zu Ihrer Datei machen, daher wird sie nicht ersetzt.</translation>
    </message>
    <message>
        <source>the port&apos;s lock file %1 is not a regular file: remove it</source>
        <translation>die Sperrdatei %1 der Schnittstelle ist keine reguläre Datei: entfernen Sie sie</translation>
    </message>
    <message>
        <source>the port is locked by process %1, which no longer runs: remove %2</source>
        <translation>die Schnittstelle ist von Prozess %1 gesperrt, der nicht mehr läuft: entfernen Sie %2</translation>
    </message>
    <message>
        <source>Simulated Instrument</source>
        <translation>Simuliertes Gerät</translation>
    </message>
    <message>
        <source>No measure data</source>
        <translation>Keine Messwerte</translation>
    </message>
    <message>
        <source>now</source>
        <translation>jetzt</translation>
    </message>
    <message>
        <source>-%1 s</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>-%1 s</translation>
    </message>
    <message>
        <source>-%1 min</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>-%1 min</translation>
    </message>
    <message>
        <source>The configuration report could not be printed.
-&gt; %1</source>
        <translation>Der Konfigurationsbericht konnte nicht gedruckt werden.
-&gt; %1</translation>
    </message>
    <message>
        <source>The read changed %1 - see View &gt; Differences</source>
        <translation>Das Lesen hat %1 geändert - siehe Ansicht &gt; Unterschiede</translation>
    </message>
    <message>
        <source>The configuration report could not be saved as %1.
-&gt; %2</source>
        <translation>Der Konfigurationsbericht konnte nicht als %1 gespeichert werden.
-&gt; %2</translation>
    </message>
    <message>
        <source>Show the commissioning history of the instruments.</source>
        <translation>Zeigt die Inbetriebnahme-Historie der Geräte.</translation>
    </message>
    <message>
        <source>Commissioning History</source>
        <translation>Inbetriebnahme-Historie</translation>
    </message>
    <message>
        <source>The operation was done, but it could not be added to the commissioning history.
-&gt; %1</source>
        <translation>Der Vorgang wurde ausgeführt, konnte aber nicht in die Inbetriebnahme-Historie eingetragen werden.
-&gt; %1</translation>
    </message>
    <message>
        <source>The history database %1 cannot be opened: %2</source>
        <translation>Die Historien-Datenbank %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>The history database %1 cannot be written: %2</source>
        <translation>Die Historien-Datenbank %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The history database %1 cannot be read: %2</source>
        <translation>Die Historien-Datenbank %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The history database %1 was damaged (%2). It has been set aside as %3 and a new one started.</source>
        <translation>Die Historien-Datenbank %1 war beschädigt (%2). Sie wurde als %3 beiseitegelegt und eine neue angelegt.</translation>
    </message>
    <message>
        <source>The history database %1 is damaged (%2) and could not be set aside: %3</source>
        <translation>Die Historien-Datenbank %1 ist beschädigt (%2) und konnte nicht beiseitegelegt werden: %3</translation>
    </message>
    <message>
        <source>the toolkit&apos;s SQLite driver is not installed (Debian package libqt6sql6-sqlite)</source>
        <translation>der SQLite-Treiber von Qt ist nicht installiert (Debian-Paket libqt6sql6-sqlite)</translation>
    </message>
    <message>
        <source>it is a database of another program</source>
        <translation>sie ist die Datenbank eines anderen Programms</translation>
    </message>
    <message>
        <source>The commissioning history holds no record %1.</source>
        <translation>Die Inbetriebnahme-Historie enthält keinen Eintrag %1.</translation>
    </message>
    <message>
        <source>Read Parameters</source>
        <translation>Parameter lesen</translation>
    </message>
    <message>
        <source>Write Parameters</source>
        <translation>Parameter schreiben</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Kalibration</translation>
    </message>
    <message>
        <source>&amp;Serial number:</source>
        <translation>&amp;Seriennummer:</translation>
    </message>
    <message>
        <source>No.|Time|Operation|Type|Serial Number|Firmware|Program|File</source>
        <translation>Nr.|Zeit|Vorgang|Typ|Seriennummer|Firmware|Programm|Datei</translation>
    </message>
    <message>
        <source>&amp;Open as New Document</source>
        <translation>Als neues Dokument ö&amp;ffnen</translation>
    </message>
    <message>
        <source>The parameters of history record %1 cannot be loaded.</source>
        <translation>Die Parameter des Historieneintrags %1 können nicht geladen werden.</translation>
    </message>
    <message>
        <source>%1 records</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <source>History record %1 holds no parameter set: a serial number change or a calibration reads none.</source>
        <translation>Der Historieneintrag %1 enthält keinen Parametersatz: eine Änderung der Seriennummer oder eine Kalibration liest keinen.</translation>
    </message>
    <message>
        <source>The shared history&apos;s address %1 cannot be used: %2</source>
        <translation>Die Adresse %1 der gemeinsamen Historie kann nicht verwendet werden: %2</translation>
    </message>
    <message>
        <source>The shared history %1 cannot be reached: %2</source>
        <translation>Die gemeinsame Historie %1 ist nicht erreichbar: %2</translation>
    </message>
    <message>
        <source>The shared history %1 refused the login: %2 (the password is taken from ~/.pgpass or PGPASSWORD)</source>
        <translation>Die gemeinsame Historie %1 hat die Anmeldung abgelehnt: %2 (das Passwort kommt aus ~/.pgpass oder PGPASSWORD)</translation>
    </message>
    <message>
        <source>The shared history %1 cannot be used: its database holds tables of another program.</source>
        <translation>Die gemeinsame Historie %1 kann nicht verwendet werden: ihre Datenbank enthält Tabellen eines anderen Programms.</translation>
    </message>
    <message>
        <source>The shared history %1 was made by a newer version of the program (its schema %2; this one knows %3): nothing is forwarded to it or read from it.</source>
        <translation>Die gemeinsame Historie %1 wurde von einer neueren Programmversion angelegt (ihr Schema %2; dieses Programm kennt %3): es wird nichts an sie weitergegeben oder aus ihr gelesen.</translation>
    </message>
    <message>
        <source>The shared history %1 cannot be written: %2</source>
        <translation>Die gemeinsame Historie %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The shared history %1 cannot be read: %2</source>
        <translation>Die gemeinsame Historie %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>the toolkit&apos;s PostgreSQL driver is not installed (Debian package libqt6sql6-psql)</source>
        <translation>der PostgreSQL-Treiber von Qt ist nicht installiert (Debian-Paket libqt6sql6-psql)</translation>
    </message>
    <message>
        <source>The shared history holds no record %1.</source>
        <translation>Die gemeinsame Historie enthält keinen Eintrag %1.</translation>
    </message>
    <message>
        <source>The shared history %1 did not answer within %2 s; the records wait here and are forwarded later.</source>
        <translation>Die gemeinsame Historie %1 hat nicht innerhalb von %2 s geantwortet; die Einträge warten hier und werden später weitergegeben.</translation>
    </message>
    <message>
        <source>PC|User</source>
        <translation>PC|Benutzer</translation>
    </message>
    <message>
        <source>Shared history %1: %2 records</source>
        <translation>Gemeinsame Historie %1: %2 Einträge</translation>
    </message>
    <message>
        <source>Local history of this PC: %1 records; asking the shared history %2...</source>
        <translation>Lokale Historie dieses PCs: %1 Einträge; frage die gemeinsame Historie %2 ...</translation>
    </message>
    <message>
        <source>Local history of this PC: %1 records; the shared history %2 did not answer</source>
        <translation>Lokale Historie dieses PCs: %1 Einträge; die gemeinsame Historie %2 hat nicht geantwortet</translation>
    </message>
    <message>
        <source>Local history of this PC: %1 records. %2</source>
        <translation>Lokale Historie dieses PCs: %1 Einträge. %2</translation>
    </message>
    <message>
        <source>; %1 of this PC&apos;s records wait to be forwarded</source>
        <translation>; %1 Einträge dieses PCs warten auf die Weitergabe</translation>
    </message>
    <message>
        <source>; 1 record of this PC waits to be forwarded</source>
        <translation>; 1 Eintrag dieses PCs wartet auf die Weitergabe</translation>
    </message>
    <message>
        <source>Loading record %1 of PC %2 from the shared history...</source>
        <translation>Eintrag %1 des PCs %2 wird aus der gemeinsamen Historie geladen ...</translation>
    </message>
    <message>
        <source>File open</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>This file is not a Q720 configuration file !</source>
        <translation>Diese Datei ist keine Q720-Konfigurationsdatei !</translation>
    </message>
    <message>
        <source>This Q720 configuration file has been stored with a newer Q720 application (Version %1). Your Q720 application (Version %2) can&apos;t open this Q720 configuration file !</source>
        <translation>Diese Q720-Konfigurationsdatei wurde mit einer neueren Q720-Anwendung (Version %1) gespeichert. Ihre Q720-Anwendung (Version %2) kann diese Q720-Konfigurationsdatei nicht öffnen !</translation>
    </message>
    <message>
        <source>Unexpected file format.</source>
        <translation>Unerwartetes Dateiformat.</translation>
    </message>
    <message>
        <source>Failed to open document.</source>
        <translation>Das Dokument konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Failed to save document.</source>
        <translation>Das Dokument konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The value %1 can&apos;t be sent to Q720 (negative, too large or not a number).
-&gt; Nothing has been sent</source>
        <translation>Der Wert %1 kann nicht an das Q720 gesendet werden (negativ, zu groß oder keine Zahl).
-&gt; Es wurde nichts gesendet</translation>
    </message>
</context>
<context>
    <name>q720::AboutDialog</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>PC-Software for Tachometer Q720</source>
        <translation>PC-Software für Tachometer Q720</translation>
    </message>
    <message>
        <source>Communication Q720 &lt;=&gt; PC</source>
        <translation>Kommunikation Q720 &lt;=&gt; PC</translation>
    </message>
    <message>
        <source>Version %1 english</source>
        <translation>Version %1 deutsch</translation>
    </message>
</context>
<context>
    <name>q720::AnalogOutputDialog</name>
    <message>
        <source>Measuring Range</source>
        <translation>Messbereich</translation>
    </message>
    <message>
        <source>Zero Value</source>
        <translation>Nullwert</translation>
    </message>
    <message>
        <source>Full Value</source>
        <translation>Endwert</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Time Constant</source>
        <translation>Zeitkonstante</translation>
    </message>
    <message>
        <source>s</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>s</translation>
    </message>
</context>
<context>
    <name>q720::CMainStatusBar</name>
    <message>
        <source>Transmit (TXD)</source>
        <translation>Senden (TXD)</translation>
    </message>
    <message>
        <source>Receive (RXD)</source>
        <translation>Empfangen (RXD)</translation>
    </message>
    <message>
        <source>Caps Lock</source>
        <translation>Feststelltaste</translation>
    </message>
    <message>
        <source>Num Lock</source>
        <translation>Num-Taste</translation>
    </message>
    <message>
        <source>Scroll Lock</source>
        <translation>Rollen-Taste</translation>
    </message>
    <message>
        <source>on</source>
        <translation>ein</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
</context>
<context>
    <name>q720::CQX1720App</name>
    <message>
        <source>The commissioning history is not available: its module %1.</source>
        <translation>Die Inbetriebnahme-Historie ist nicht verfügbar: ihr Modul %1.</translation>
    </message>
    <message>
        <source>The simulated instrument could not be started:
%1</source>
        <translation>Das simulierte Gerät konnte nicht gestartet werden:
%1</translation>
    </message>
    <message>
        <source>Printing is not available: its module %1.</source>
        <translation>Drucken ist nicht verfügbar: sein Modul %1.</translation>
    </message>
</context>
<context>
    <name>q720::CQX1720_FormView</name>
    <message>
        <source>Actual Measure Data</source>
        <translation>Aktuelle Messwerte</translation>
    </message>
    <message>
        <source>Actual Relay Status</source>
        <translation>Aktueller Relaisstatus</translation>
    </message>
    <message>
        <source>Alarm Messages</source>
        <translation>Alarmmeldungen</translation>
    </message>
    <message>
        <source>Status Messages</source>
        <translation>Statusmeldungen</translation>
    </message>
</context>
<context>
    <name>q720::CQX1720_MainFrame</name>
    <message>
        <source>Measure data</source>
        <translation>Messwerte</translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation>Zuletzt geöffnete Datei</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Symbolleiste</translation>
    </message>
    <message>
        <source>1 parameter</source>
        <translation>1 Parameter</translation>
    </message>
    <message>
        <source>%1 parameters</source>
        <translation>%1 Parameter</translation>
    </message>
</context>
<context>
    <name>q720::CSerialPort</name>
    <message>
        <source>the device does not exist</source>
        <translation>das Gerät existiert nicht</translation>
    </message>
    <message>
        <source>permission denied - add the user to the dialout group</source>
        <translation>Zugriff verweigert - nehmen Sie den Benutzer in die Gruppe dialout auf</translation>
    </message>
    <message>
        <source>the port is in use by another program</source>
        <translation>die Schnittstelle wird von einem anderen Programm benutzt</translation>
    </message>
    <message>
        <source>the device is not a serial port</source>
        <translation>das Gerät ist keine serielle Schnittstelle</translation>
    </message>
    <message>
        <source>the port&apos;s lock file is not a regular file</source>
        <translation>die Sperrdatei der Schnittstelle ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>the port does not accept the line settings</source>
        <translation>die Schnittstelle nimmt die Leitungseinstellungen nicht an</translation>
    </message>
    <message>
        <source>the port cannot be opened</source>
        <translation>die Schnittstelle kann nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>q720::CalibrationDialog</name>
    <message>
        <source>Stromausgang Startwert</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Stromausgang Startwert</translation>
    </message>
    <message>
        <source>Stromausgang Endwert</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Stromausgang Endwert</translation>
    </message>
    <message>
        <source>Spannungsausgang Startwert</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Spannungsausgang Startwert</translation>
    </message>
    <message>
        <source>Spannungsausgang Endwert</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Spannungsausgang Endwert</translation>
    </message>
    <message>
        <source>Quarzfrequenz</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Quarzfrequenz</translation>
    </message>
    <message>
        <source>Sensorstrom Startwert</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Sensorstrom Startwert</translation>
    </message>
    <message>
        <source>Sensorstrom Endwert</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Sensorstrom Endwert</translation>
    </message>
    <message>
        <source>Auswahl Kalibration</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Auswahl Kalibration</translation>
    </message>
    <message>
        <source>Kalibration...</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Kalibration...</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>q720::ConfigNameDialog</name>
    <message>
        <source>Configuration  &lt; Configuration Name &gt;</source>
        <translation>Konfiguration  &lt; Konfigurationsname &gt;</translation>
    </message>
    <message>
        <source>Configuration Name</source>
        <translation>Konfigurationsname</translation>
    </message>
</context>
<context>
    <name>q720::DeviceInfoDialog</name>
    <message>
        <source>About Q720</source>
        <translation>Info Q720</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Software Version</source>
        <translation>Softwareversion</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Calibration Date</source>
        <translation>Kalibrierdatum</translation>
    </message>
    <message>
        <source>Analog Output</source>
        <translation>Analogausgang</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Name</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>q720::DifferencesDialog</name>
    <message>
        <source>In the document</source>
        <translation>Im Dokument</translation>
    </message>
    <message>
        <source>Differences</source>
        <translation>Unterschiede</translation>
    </message>
    <message>
        <source>Space checks the current parameter; Take Back puts the checked ones back to their values before the read.</source>
        <translation>Die Leertaste markiert den aktuellen Parameter; Zurücknehmen setzt die markierten auf ihre Werte vor dem Lesen zurück.</translation>
    </message>
    <message>
        <source>&amp;Take Back</source>
        <translation>&amp;Zurücknehmen</translation>
    </message>
    <message>
        <source>Take Back</source>
        <translation>Zurücknehmen</translation>
    </message>
    <message>
        <source>Puts the checked parameters back to their values before the read, in the document only.</source>
        <translation>Setzt die markierten Parameter auf ihre Werte vor dem Lesen zurück, nur im Dokument.</translation>
    </message>
    <message>
        <source>Taken back</source>
        <translation>Zurückgenommen</translation>
    </message>
    <message>
        <source>Value read</source>
        <translation>Gelesener Wert</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Before the read</source>
        <translation>Vor dem Lesen</translation>
    </message>
    <message>
        <source>Read from the instrument</source>
        <translation>Aus dem Gerät gelesen</translation>
    </message>
    <message>
        <source>1 parameter</source>
        <translation>1 Parameter</translation>
    </message>
    <message>
        <source>%1 parameters</source>
        <translation>%1 Parameter</translation>
    </message>
    <message>
        <source>Read Parameters (%1) changed %2 of the document:</source>
        <translation>Parameter lesen (%1) hat %2 des Dokuments geändert:</translation>
    </message>
</context>
<context>
    <name>q720::DisplayIntervalDialog</name>
    <message>
        <source>10 seconds</source>
        <translation>10 Sekunden</translation>
    </message>
    <message>
        <source>5 seconds</source>
        <translation>5 Sekunden</translation>
    </message>
    <message>
        <source>2½ seconds (standard)</source>
        <translation>2½ Sekunden (Standard)</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 Sekunde</translation>
    </message>
    <message>
        <source>½ second</source>
        <translation>½ Sekunde</translation>
    </message>
    <message>
        <source>¼ second</source>
        <translation>¼ Sekunde</translation>
    </message>
    <message>
        <source>Setting  &lt; Display Interval &gt;</source>
        <translation>Einstellung  &lt; Anzeigeintervall &gt;</translation>
    </message>
    <message>
        <source>Display Interval of Q720 measure data</source>
        <translation>Anzeigeintervall der Q720-Messwerte</translation>
    </message>
</context>
<context>
    <name>q720::FilePrompt</name>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Q720 Files (*.qxc)</source>
        <translation>Q720-Dateien (*.qxc)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Export to PDF</source>
        <translation>Als PDF exportieren</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
</context>
<context>
    <name>q720::HistoryRecorder</name>
    <message>
        <source>unexpected failure</source>
        <translation>unerwarteter Fehler</translation>
    </message>
</context>
<context>
    <name>q720::HistoryStore</name>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
    <message>
        <source>another program holds its folder %1 too long</source>
        <translation>ein anderes Programm blockiert ihren Ordner %1 zu lange</translation>
    </message>
    <message>
        <source>another program holds %1 too long</source>
        <translation>ein anderes Programm blockiert %1 zu lange</translation>
    </message>
    <message>
        <source>it is damaged (%1); it is set aside when the next operation is recorded</source>
        <translation>sie ist beschädigt (%1); sie wird beiseitegelegt, wenn der nächste Vorgang eingetragen wird</translation>
    </message>
    <message>
        <source>no file named</source>
        <translation>kein Dateiname angegeben</translation>
    </message>
    <message>
        <source>the folder %1 cannot be created</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>it changed while it was checked</source>
        <translation>sie hat sich während der Prüfung geändert</translation>
    </message>
    <message>
        <source>it is not an SQLite database</source>
        <translation>sie ist keine SQLite-Datenbank</translation>
    </message>
    <message>
        <source>its check fails</source>
        <translation>ihre Prüfung schlägt fehl</translation>
    </message>
    <message>
        <source>it is open only to look</source>
        <translation>sie ist nur zum Ansehen geöffnet</translation>
    </message>
    <message>
        <source>it is not open</source>
        <translation>sie ist nicht geöffnet</translation>
    </message>
    <message>
        <source>it is not open to record</source>
        <translation>sie ist nicht zum Eintragen geöffnet</translation>
    </message>
</context>
<context>
    <name>q720::HistoryWindow</name>
    <message>
        <source>Records</source>
        <translation>Einträge</translation>
    </message>
</context>
<context>
    <name>q720::InterfaceDialog</name>
    <message>
        <source>Device of this interface</source>
        <translation>Gerät dieser Schnittstelle</translation>
    </message>
    <message>
        <source>Setting  &lt; Interface &gt;</source>
        <translation>Einstellung  &lt; Schnittstelle &gt;</translation>
    </message>
    <message>
        <source>No Interface</source>
        <translation>Keine Schnittstelle</translation>
    </message>
    <message>
        <source>Serial Interface COM%1</source>
        <translation>Serielle Schnittstelle COM%1</translation>
    </message>
    <message>
        <source>Interface for Communication Q720 &lt;=&gt; PC</source>
        <translation>Schnittstelle für die Kommunikation Q720 &lt;=&gt; PC</translation>
    </message>
    <message>
        <source>&amp;Rescan</source>
        <translation>&amp;Neu suchen</translation>
    </message>
    <message>
        <source>Look again for serial ports and USB adapters</source>
        <translation>Erneut nach seriellen Schnittstellen und USB-Adaptern suchen</translation>
    </message>
    <message>
        <source>De&amp;vice of this interface:</source>
        <translation>&amp;Gerät dieser Schnittstelle:</translation>
    </message>
    <message>
        <source>This run uses the simulated instrument on %1. A choice made here replaces it until the program ends.</source>
        <translation>Dieser Lauf verwendet das simulierte Gerät an %1. Eine Auswahl hier ersetzt es bis zum Programmende.</translation>
    </message>
    <message>
        <source>serial number %1</source>
        <translation>Seriennummer %1</translation>
    </message>
    <message>
        <source>Not among the serial ports found on this computer.</source>
        <translation>Nicht unter den seriellen Schnittstellen, die auf diesem Computer gefunden wurden.</translation>
    </message>
</context>
<context>
    <name>q720::LimitsDialog</name>
    <message>
        <source>Limit 1</source>
        <translation>Grenzwert 1</translation>
    </message>
    <message>
        <source>Limit 2</source>
        <translation>Grenzwert 2</translation>
    </message>
    <message>
        <source>Configuration  &lt; Limits &gt;</source>
        <translation>Konfiguration  &lt; Grenzwerte &gt;</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Normal</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Inverse</source>
        <translation>Invers</translation>
    </message>
    <message>
        <source>Status</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Status</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Grenzwert</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Unten</translation>
    </message>
</context>
<context>
    <name>q720::OutputCalibrationDialog</name>
    <message>
        <source>V</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>V</translation>
    </message>
</context>
<context>
    <name>q720::Printing</name>
    <message>
        <source>Zoom</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Page number</source>
        <translation>Seitenzahl</translation>
    </message>
    <message>
        <source>Report preview</source>
        <translation>Berichtsvorschau</translation>
    </message>
    <message>
        <source>Pages of the report</source>
        <translation>Seiten des Berichts</translation>
    </message>
    <message>
        <source>Print Setup</source>
        <translation>Druckereinrichtung</translation>
    </message>
    <message>
        <source>OK</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>q720::ProtectionDialog</name>
    <message>
        <source>Fix Time</source>
        <translation>Torzeit</translation>
    </message>
    <message>
        <source>Machine Factor</source>
        <translation>Maschinenfaktor</translation>
    </message>
    <message>
        <source>Q720 Display</source>
        <translation>Q720-Anzeige</translation>
    </message>
    <message>
        <source>Minimal displayed Actual Value</source>
        <translation>Kleinster angezeigter Istwert</translation>
    </message>
    <message>
        <source>Alarm Definition</source>
        <translation>Alarmdefinition</translation>
    </message>
    <message>
        <source>Analog Output (all parameters)</source>
        <translation>Analogausgang (alle Parameter)</translation>
    </message>
    <message>
        <source>Limit 1 (all parameters)</source>
        <translation>Grenzwert 1 (alle Parameter)</translation>
    </message>
    <message>
        <source>Limit 2 (all parameters)</source>
        <translation>Grenzwert 2 (alle Parameter)</translation>
    </message>
    <message>
        <source>Limit 3 (all parameters)</source>
        <translation>Grenzwert 3 (alle Parameter)</translation>
    </message>
    <message>
        <source>Limit 4 (all parameters)</source>
        <translation>Grenzwert 4 (alle Parameter)</translation>
    </message>
    <message>
        <source>Trigger Level</source>
        <translation>Triggerpegel</translation>
    </message>
    <message>
        <source>Sensor Supply</source>
        <translation>Sensorspeisung</translation>
    </message>
    <message>
        <source>Sensor Current Minimum</source>
        <translation>Sensorstrom Minimum</translation>
    </message>
    <message>
        <source>Sensor Current Maximum</source>
        <translation>Sensorstrom Maximum</translation>
    </message>
    <message>
        <source>Relay Control A (all parameters)</source>
        <translation>Relaissteuerung A (alle Parameter)</translation>
    </message>
    <message>
        <source>Relay Control B (all parameters)</source>
        <translation>Relaissteuerung B (alle Parameter)</translation>
    </message>
    <message>
        <source>Delay Time</source>
        <translation>Verzögerungszeit</translation>
    </message>
    <message>
        <source>Selection of Actuator</source>
        <translation>Auswahl der Umschaltquelle</translation>
    </message>
    <message>
        <source>Configuration  &lt; Parameter Protection &gt;</source>
        <translation>Konfiguration  &lt; Parameterschutz &gt;</translation>
    </message>
    <message>
        <source>Pass Number</source>
        <translation>Kennzahl</translation>
    </message>
    <message>
        <source>FIX TIME</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>FIX TIME</translation>
    </message>
    <message>
        <source>M.FACTOR</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>M.FACTOR</translation>
    </message>
    <message>
        <source>DISPLAY</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>DISPLAY</translation>
    </message>
    <message>
        <source>ALARM DEF</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>ALARM DEF</translation>
    </message>
    <message>
        <source>AN.all</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>AN.all</translation>
    </message>
    <message>
        <source>LIMIT1 all</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>LIMIT1 all</translation>
    </message>
    <message>
        <source>LIMIT2 all</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>LIMIT2 all</translation>
    </message>
    <message>
        <source>LIMIT3 all</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>LIMIT3 all</translation>
    </message>
    <message>
        <source>LIMIT4 all</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>LIMIT4 all</translation>
    </message>
    <message>
        <source>TRIGGER</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>TRIGGER</translation>
    </message>
    <message>
        <source>SENSOR SUP</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>SENSOR SUP</translation>
    </message>
    <message>
        <source>I min</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>I min</translation>
    </message>
    <message>
        <source>I max</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>I max</translation>
    </message>
    <message>
        <source>DELAY</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>DELAY</translation>
    </message>
    <message>
        <source>SELECTION</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>SELECTION</translation>
    </message>
    <message>
        <source>ACTUAL MIN</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>ACTUAL MIN</translation>
    </message>
    <message>
        <source>RELx CtrlA</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>RELx CtrlA</translation>
    </message>
    <message>
        <source>RELx CtrlB</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>RELx CtrlB</translation>
    </message>
</context>
<context>
    <name>q720::QuartzCalibrationDialog</name>
    <message>
        <source>Hz</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Messen Sie die PWM-Frequenz am Steckverbinder-Pin X6-6 mit einem Frequenzzähler (Bereich: 2 kHz).</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Messen Sie die PWM-Frequenz am Steckverbinder-Pin X6-6 mit einem Frequenzzähler (Bereich: 2 kHz).</translation>
    </message>
    <message>
        <source>Der berechnete Kalibrierwert kann nicht nicht verändert werden, Sie können ihn jedoch mehrmals ermitteln.</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Der berechnete Kalibrierwert kann nicht nicht verändert werden, Sie können ihn jedoch mehrmals ermitteln.</translation>
    </message>
</context>
<context>
    <name>q720::RelayControlDialog</name>
    <message>
        <source>Relay</source>
        <translation>Relais</translation>
    </message>
    <message>
        <source>Acknowledge</source>
        <translation>Quittierung</translation>
    </message>
    <message>
        <source>Relay 3</source>
        <translation>Relais 3</translation>
    </message>
    <message>
        <source>Relay 4</source>
        <translation>Relais 4</translation>
    </message>
    <message>
        <source>Configuration  &lt; Relay Control &gt;</source>
        <translation>Konfiguration  &lt; Relaissteuerung &gt;</translation>
    </message>
    <message>
        <source>none (always Control A)</source>
        <translation>keine (immer Steuerung A)</translation>
    </message>
    <message>
        <source>Binary Input B1</source>
        <translation>Binäreingang B1</translation>
    </message>
    <message>
        <source>Switching of Control A/B</source>
        <translation>Umschaltung Steuerung A/B</translation>
    </message>
    <message>
        <source>Selection of Actuator</source>
        <translation>Auswahl der Umschaltquelle</translation>
    </message>
    <message>
        <source>Delay Time when Switching  A &lt;- B</source>
        <translation>Verzögerungszeit bei Umschaltung  A &lt;- B</translation>
    </message>
    <message>
        <source>s</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>s</translation>
    </message>
    <message>
        <source>Relay Assignment while Control A</source>
        <translation>Relaiszuordnung bei Steuerung A</translation>
    </message>
    <message>
        <source>Relay Assignment while Control B</source>
        <translation>Relaiszuordnung bei Steuerung B</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Sensormonitor</source>
        <translation>Sensorüberwachung</translation>
    </message>
    <message>
        <source>Limit 1</source>
        <translation>Grenzwert 1</translation>
    </message>
    <message>
        <source>Limit 2</source>
        <translation>Grenzwert 2</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Limit 3</source>
        <translation>Grenzwert 3</translation>
    </message>
    <message>
        <source>Limit 4</source>
        <translation>Grenzwert 4</translation>
    </message>
    <message>
        <source>without acknowledge (no hold function)</source>
        <translation>ohne Quittierung (keine Haltefunktion)</translation>
    </message>
    <message>
        <source>Relay is hold, if control is active</source>
        <translation>Relais wird gehalten, wenn Steuerung aktiv</translation>
    </message>
    <message>
        <source>Relay is hold, if control is inactive</source>
        <translation>Relais wird gehalten, wenn Steuerung inaktiv</translation>
    </message>
</context>
<context>
    <name>q720::SensorCalibrationDialog</name>
    <message>
        <source>Einstellwert</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Einstellwert</translation>
    </message>
    <message>
        <source>mA</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>mA</translation>
    </message>
</context>
<context>
    <name>q720::SensorDialog</name>
    <message>
        <source>Sensor passive</source>
        <translation>Sensor passiv</translation>
    </message>
    <message>
        <source>Sensor active</source>
        <translation>Sensor aktiv</translation>
    </message>
    <message>
        <source>Analog (Sign.)</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Analog (Sign.)</translation>
    </message>
    <message>
        <source>Digital (IQ)</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Digital (IQ)</translation>
    </message>
    <message>
        <source>Sensor Type</source>
        <translation>Sensortyp</translation>
    </message>
    <message>
        <source>Sensor Input</source>
        <translation>Sensoreingang</translation>
    </message>
    <message>
        <source>Sensor Current Monitoring</source>
        <translation>Sensorstromüberwachung</translation>
    </message>
    <message>
        <source>Current Minimum</source>
        <translation>Strom Minimum</translation>
    </message>
    <message>
        <source>Current Maximum</source>
        <translation>Strom Maximum</translation>
    </message>
    <message>
        <source>mA</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>mA</translation>
    </message>
</context>
<context>
    <name>q720::SerialNumberDialog</name>
    <message>
        <source>Service  &lt; Serial Number &gt;</source>
        <translation>Service  &lt; Seriennummer &gt;</translation>
    </message>
</context>
<context>
    <name>q720::SharedHistory</name>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
    <message>
        <source>it is not open</source>
        <translation>sie ist nicht geöffnet</translation>
    </message>
</context>
<context>
    <name>q720::SharedTarget</name>
    <message>
        <source>it is no postgresql://USER@HOST:PORT/DBNAME address</source>
        <translation>sie ist keine Adresse der Form postgresql://USER@HOST:PORT/DBNAME</translation>
    </message>
    <message>
        <source>it holds a password, which belongs in ~/.pgpass or PGPASSWORD, never in the settings</source>
        <translation>sie enthält ein Passwort, das nach ~/.pgpass oder PGPASSWORD gehört, nie in die Einstellungen</translation>
    </message>
    <message>
        <source>it names no user or no database (postgresql://USER@HOST:PORT/DBNAME)</source>
        <translation>sie nennt keinen Benutzer oder keine Datenbank (postgresql://USER@HOST:PORT/DBNAME)</translation>
    </message>
    <message>
        <source>its port is not a number from 1 to 65535</source>
        <translation>ihr Port ist keine Zahl von 1 bis 65535</translation>
    </message>
    <message>
        <source>its option &apos;%1&apos; cannot be passed on</source>
        <translation>ihre Option &apos;%1&apos; kann nicht weitergegeben werden</translation>
    </message>
    <message>
        <source>it names no server</source>
        <translation>sie nennt keinen Server</translation>
    </message>
</context>
<context>
    <name>q720::SingleDocument</name>
    <message>
        <source>Save changes to %1?</source>
        <translation>Änderungen an %1 speichern?</translation>
    </message>
</context>
<context>
    <name>q720::SystemDialog</name>
    <message>
        <source>Machine Factor</source>
        <translation>Maschinenfaktor</translation>
    </message>
    <message>
        <source>Calculate...</source>
        <translation>Berechnen...</translation>
    </message>
    <message>
        <source>Fix Time</source>
        <translation>Torzeit</translation>
    </message>
    <message>
        <source>Q720 Display</source>
        <translation>Q720-Anzeige</translation>
    </message>
    <message>
        <source>Display while normal operation</source>
        <translation>Anzeige im Normalbetrieb</translation>
    </message>
    <message>
        <source>Minimal displayed Actual Value</source>
        <translation>Kleinster angezeigter Istwert</translation>
    </message>
    <message>
        <source>Alarm Definition </source>
        <translation>Alarmdefinition </translation>
    </message>
    <message>
        <source>Global Alarm</source>
        <translation>Sammelalarm</translation>
    </message>
</context>
<context>
    <name>q720::calibration</name>
    <message>
        <source>Kalibrierwert ermitteln ...</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Kalibrierwert ermitteln ...</translation>
    </message>
    <message>
        <source>Kalibration OK</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Kalibration OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translatorcomment>The same in German.</translatorcomment>
        <translation>Abbrechen</translation>
    </message>
</context>
</TS>
