#!/usr/bin/env python3
"""Writes the RTF documents of the program folder.

- Template/<type>/template.rtf, titelei.rtf, intro.rtf: the layout of the
  printed book, one shared design, the words of each book type;
- help.rtf and welcome.rtf: the documents of the help and welcome windows,
  with the publisher's contact taken from publisher.ini.

The files are plain RTF 1.x in code page 1252, the form Word and WordPad
write, so a publisher can open and edit them in any word processor. Every
paragraph property a style needs (page break before a chapter, keep with
next) sits in the style's definition in the stylesheet, because the program
applies styles by name and never copies formatting from single paragraphs.

Run from anywhere:  python3 tools/make-layouts.py
A sample book of one type for a look in a word processor:
    python3 tools/make-layouts.py --sample Oma /tmp/sample-oma.rtf
"""

import configparser
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = os.path.join(HERE, "..", "data", "program")
TEMPLATE = os.path.join(PROGRAM, "Template")

# The printed book: 17 x 24 cm, a size every print-on-demand service offers
# for illustrated non-fiction; large enough for photos and a generous type
# size, small enough to hold comfortably. The pages are not mirrored (the
# program lays out every page alike), so both side margins are wide enough
# for the inner margin of a glued binding (at least 20 mm).
CM = 1440 / 2.54
PAPER_W = round(17 * CM)      # 9638
PAPER_H = round(24 * CM)      # 13606
MARGIN_SIDE = round(2.3 * CM)  # 1304
MARGIN_TOP = round(2.2 * CM)   # 1247
MARGIN_BOTTOM = round(2.8 * CM)  # 1587, room for the page number
FOOTER_Y = round(1.4 * CM)     # 794, distance of the footer from the page's foot

TEXT_HEIGHT = PAPER_H - MARGIN_TOP - MARGIN_BOTTOM  # 10772
IMPRINT_SPACE_BEFORE = TEXT_HEIGHT - 1700
# Leading of the running text, exact (a negative \sl): 1.35 times the body's
# 11.5 points, the range of printed memoirs (1.3 to 1.45). Charis SIL's own
# line height is about 1.6 times its size, so a multiple of it ("1.3 lines")
# would set the text nearly double-spaced.
BODY_LEADING = 310             # twips, 15.5 pt for 11.5 pt type
INFO_LEADING = 300             # twips, 15 pt for the 11 pt chapter information
BOOK_FONT = "Charis SIL"       # fonts-sil-charis, TrueType, SIL Open Font License
UI_FONT = "Arial"              # the program's screen font (Liberation Sans here)


def rtf_text(s):
    """Escapes text for RTF: code page 1252 where it can, \\u for the rest."""
    out = []
    for ch in s:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\line ")
        elif ord(ch) < 128:
            out.append(ch)
        else:
            try:
                b = ch.encode("cp1252")
                out.append("\\'%02x" % b[0])
            except UnicodeEncodeError:
                out.append("\\u%d?" % (ord(ch) if ord(ch) < 32768 else ord(ch) - 65536))
    return "".join(out)


# --- The book's stylesheet ------------------------------------------------------
# (number, name, paragraph properties, character properties, next style)
# Colours: 1 text, 2 warm brown for headings, 3 soft grey-brown for quiet text.
BOOK_STYLES = [
    (0, "Normal", r"\ql\widctlpar", r"\f0\fs23\cf1\lang1031", 0),
    (1, "ChapterTitleSingleLine", r"\qc\pagebb\keepn\keep\hyphpar0\sb2880\sa840", r"\f0\fs48\cf1", 0),
    (2, "ChapterTitleFirstLine", r"\qc\pagebb\keepn\keep\hyphpar0\sb2880\sa160", r"\f0\fs24\caps\expndtw40\cf2", 3),
    (3, "ChapterTitleLastLine", r"\qc\keepn\keep\hyphpar0\sb0\sa840", r"\f0\fs48\cf1", 4),
    (4, "ChapterInfo", r"\qc\keepn\hyphpar0\li850\ri850\sb0\sa0\sl%d\slmult0" % -INFO_LEADING, r"\f0\i\fs22\cf3", 11),
    (5, "Question", r"\ql\keepn\keep\hyphpar0\sb240\sa140\sl288\slmult1", r"\f0\b\fs23\cf2", 9),
    (6, "HistoryYear", r"\ql\keepn\keep\hyphpar0\sb240\sa40", r"\f0\b\fs32\cf2", 7),
    (7, "HistoryContext", r"\ql\keepn\keep\hyphpar0\sb0\sa0\sl288\slmult1", r"\f0\i\fs22\cf3", 8),
    (8, "HistoryContextLast", r"\ql\keepn\keep\hyphpar0\sb0\sa140\sl288\slmult1", r"\f0\i\fs22\cf3", 9),
    # Running text as books are set: justified (the last line left), with
    # German hyphenation (the document's \hyphauto) and an exact leading.
    (9, "Paragraph", r"\qj\widctlpar\hyphpar\sb0\sa100\sl%d\slmult0" % -BODY_LEADING, r"\f0\fs23\cf1", 9),
    (10, "Image", r"\ql\keep\hyphpar0\sb0\sa120", r"\f0\fs23\cf1", 9),
    (11, "SpaceParagraph", r"\ql\hyphpar0\sb0\sa0", r"\f0\fs20\cf1", 5),
    (12, "Footer", r"\qc\hyphpar0\sb0\sa0", r"\f0\fs18\cf3", 12),
    (13, "IntroTitle", r"\qc\keepn\keep\hyphpar0\sb1440\sa720", r"\f0\fs40\cf1", 9),
    (14, "HalfTitle", r"\qc\keep\hyphpar0\sb3600\sa0", r"\f0\fs30\cf2", 14),
    (15, "BookTitle", r"\qc\keepn\keep\hyphpar0\sb3240\sa360", r"\f0\fs60\cf1", 16),
    (16, "BookSubtitle", r"\qc\keep\hyphpar0\sb0\sa0", r"\f0\i\fs26\cf3", 16),
    (17, "Publisher", r"\qc\hyphpar0\sb4320\sa0", r"\f0\caps\expndtw40\fs20\cf2", 17),
    (18, "Imprint", r"\ql\hyphpar0\sb0\sa80\sl276\slmult1", r"\f0\fs17\cf3", 18),
]

BOOK_COLOURS = r"{\colortbl;\red40\green36\blue32;\red122\green74\blue42;\red110\green100\blue90;}"


def stylesheet(styles):
    lines = [r"{\stylesheet"]
    for number, name, para, char, nxt in styles:
        s = r"\s%d" % number if number else ""
        based = r"\sbasedon0" if number else ""
        lines.append(r"{%s%s %s%s\snext%d %s;}" % (s, para, char, based, nxt, name))
    lines.append("}")
    return "\n".join(lines)


def style(styles, name):
    for number, n, para, char, _ in styles:
        if n == name:
            return number, para, char
    raise KeyError(name)


def para(styles, name, text="", extra=""):
    """A paragraph in a named style, written out as Word writes it: the style
    number followed by the style's own properties."""
    number, p, c = style(styles, name)
    s = r"\s%d" % number if number else ""
    return r"\pard\plain %s%s%s %s %s\par" % (s, p, extra, c, rtf_text(text))


def document(head_fonts, colours, styles, title, body, paper=(PAPER_W, PAPER_H),
             margins=(MARGIN_SIDE, MARGIN_SIDE, MARGIN_TOP, MARGIN_BOTTOM), footer="", hyphenate=False):
    w, h = paper
    ml, mr, mt, mb = margins
    parts = [
        r"{\rtf1\ansi\ansicpg1252\deff0\deflang1031",
        head_fonts,
        colours,
        stylesheet(styles),
        r"{\*\generator Kvendo layouts 1.0;}",
        r"{\info{\title %s}{\author Verlano}{\company Verlano}}" % rtf_text(title),
        r"\paperw%d\paperh%d\margl%d\margr%d\margt%d\margb%d" % (w, h, ml, mr, mt, mb),
        # \hyphauto1: automatic hyphenation, as a word processor's setting;
        # the styles that must not be split say \hyphpar0.
        r"\widowctrl%s\ftnbj\aenddoc\formshade\viewkind1\viewscale100\uc1" % (r"\hyphauto1" if hyphenate else ""),
        r"\sectd\sbknone\pgwsxn%d\pghsxn%d\marglsxn%d\margrsxn%d\margtsxn%d\margbsxn%d\footery%d"
        % (w, h, ml, mr, mt, mb, FOOTER_Y),
    ]
    if footer:
        parts.append(footer)
    parts.extend(body)
    parts.append("}")
    # CRLF line ends throughout, as Windows word processors write them.
    return "\r\n".join(parts).replace("\r\n", "\n").replace("\n", "\r\n") + "\r\n"


BOOK_FONTS = (r"{\fonttbl{\f0\froman\fcharset0\fprq2 %s;}"
              r"{\f1\fswiss\fcharset0\fprq2 %s;}}" % (BOOK_FONT, UI_FONT))


def book_document(title, body, footer=False):
    foot = ""
    if footer:
        number, p, c = style(BOOK_STYLES, "Footer")
        foot = (r"{\footer\pard\plain \s%d%s %s {\field{\*\fldinst{ PAGE }}{\fldrslt{1}}}\par}"
                % (number, p, c))
    return document(BOOK_FONTS, BOOK_COLOURS, BOOK_STYLES, title, body, footer=foot, hyphenate=True)


# --- The words of each book type -------------------------------------------------

TYPES = {
    "Oma": {
        "title": "Oma erzählt",
        "subtitle": "Erinnerungen aus meinem Leben",
        "teller": "erzählt eine Großmutter aus ihrem Leben: von ihrer Kindheit und Jugend, "
                  "von Arbeit und Liebe, von ihren Kindern und Enkelkindern und von den "
                  "großen Ereignissen ihrer Zeit.",
    },
    "Opa": {
        "title": "Opa erzählt",
        "subtitle": "Erinnerungen aus meinem Leben",
        "teller": "erzählt ein Großvater aus seinem Leben: von seiner Kindheit und Jugend, "
                  "von Arbeit und Liebe, von seinen Kindern und Enkelkindern und von den "
                  "großen Ereignissen seiner Zeit.",
    },
    "Mama": {
        "title": "Mama erzählt",
        "subtitle": "Aus meinem Leben – für dich",
        "teller": "erzählt eine Mutter ihrem Kind aus ihrem Leben: von ihrer eigenen "
                  "Kindheit und Jugend, von der Liebe, von der Zeit, in der sie auf ihr Kind "
                  "gewartet hat, und von den ersten gemeinsamen Jahren.",
    },
    "Papa": {
        "title": "Papa erzählt",
        "subtitle": "Aus meinem Leben – für dich",
        "teller": "erzählt ein Vater seinem Kind aus seinem Leben: von seiner eigenen "
                  "Kindheit und Jugend, von der Liebe, von der Zeit, in der er auf sein Kind "
                  "gewartet hat, und von den ersten gemeinsamen Jahren.",
    },
    "Du": {
        "title": "Ich erzähle",
        "subtitle": "Geschichten aus meinem Leben",
        "teller": "erzählt jemand aus dem eigenen Leben: von Kindheit und Jugend, von Arbeit, "
                  "Liebe und Freundschaft, von Wendepunkten und von dem, was wichtig "
                  "geblieben ist.",
    },
}


def publisher():
    ini = configparser.ConfigParser(interpolation=None)
    ini.optionxform = str
    with open(os.path.join(PROGRAM, "publisher.ini"), encoding="utf-8") as f:
        ini.read_file(f)
    return ini["Publisher"]


def template_rtf():
    # No footer of its own: the renderer adds the one with the page number.
    return book_document("Buchvorlage", [para(BOOK_STYLES, "Paragraph")])


def titelei_rtf(words, pub):
    return book_document(words["title"], titelei_body(words, pub))


def titelei_body(words, pub):
    web = pub["WebSite"].split("://", 1)[-1]
    # Each page after the first begins with a paragraph that breaks the page
    # before it (\pagebb): unlike a \page between paragraphs, this leaves no
    # stray paragraph with the previous page's spacing at the top of the next.
    return [
        # The renderer inserts this file into the empty paragraph of the
        # template, whose format the first inserted paragraph takes on; an
        # empty paragraph first keeps the half-title's own format.
        para(BOOK_STYLES, "Normal"),
        # Half-title, then its empty back page.
        para(BOOK_STYLES, "HalfTitle", words["title"]),
        para(BOOK_STYLES, "Normal", extra=r"\pagebb"),
        # Title page.
        para(BOOK_STYLES, "BookTitle", words["title"], extra=r"\pagebb"),
        para(BOOK_STYLES, "BookSubtitle", words["subtitle"]),
        para(BOOK_STYLES, "Publisher", pub["Name"]),
        # Imprint on the back of the title page, at the page's foot as books
        # have it: its three one-line paragraphs take about 830 twips; the
        # space before leaves them room to spare so they never spill over.
        para(BOOK_STYLES, "Imprint", "Alle Rechte an Texten und Fotos liegen bei der "
             "Verfasserin oder dem Verfasser.", extra=r"\pagebb\sb%d" % IMPRINT_SPACE_BEFORE),
        para(BOOK_STYLES, "Imprint", "Geschrieben mit Kvendo. Gestaltung und Druck: %s, %s"
             % (pub["Name"], web)),
        para(BOOK_STYLES, "Imprint", "Gesetzt aus der %s." % BOOK_FONT),
    ]


def intro_rtf(words):
    return book_document("Zu diesem Buch", intro_body(words))


def intro_body(words):
    return [
        para(BOOK_STYLES, "IntroTitle", "Zu diesem Buch"),
        para(BOOK_STYLES, "Paragraph",
             "Dieses Buch ist entstanden, weil jemand gefragt hat – und weil sich jemand "
             "die Zeit genommen hat, zu antworten. Auf den folgenden Seiten " + words["teller"]),
        para(BOOK_STYLES, "Paragraph",
             "Über jeder Antwort steht die Frage, die sie ausgelöst hat. Manche Antworten "
             "sind lang, manche kurz, und manche Fragen sind offen geblieben. So ist jedes "
             "dieser Bücher anders, wie jedes Leben anders ist."),
        para(BOOK_STYLES, "Paragraph",
             "Viel Freude beim Lesen – und vielleicht beim Weitererzählen."),
    ]


# --- Help and welcome ---------------------------------------------------------------

DOC_STYLES = [
    (0, "Normal", r"\ql\widctlpar\sb0\sa140\sl300\slmult1", r"\f0\fs26\cf1\lang1031", 0),
    (1, "heading 1", r"\ql\keepn\sb120\sa200", r"\f0\b\fs36\cf2", 0),
    (2, "heading 2", r"\ql\keepn\sb280\sa100", r"\f0\b\fs28\cf2", 0),
    (3, "Command", r"\ql\keepn\sb160\sa40", r"\f0\b\fs26\cf1", 4),
    (4, "Command Text", r"\ql\widctlpar\li360\sb0\sa100\sl300\slmult1", r"\f0\fs26\cf1", 3),
    (5, "Contact", r"\ql\li360\sb0\sa40", r"\f0\fs26\cf1", 5),
]
DOC_FONTS = r"{\fonttbl{\f0\fswiss\fcharset0\fprq2 %s;}}" % UI_FONT
DOC_COLOURS = r"{\colortbl;\red32\green32\blue32;\red122\green74\blue42;\red0\green70\blue140;}"


def link(address, shown):
    """A HYPERLINK field as word processors write it; the shown text is what a
    mail link is recognised by, the address what a web link opens."""
    return (r'{\field{\*\fldinst{HYPERLINK "%s"}}{\fldrslt{\ul\cf3 %s}}}'
            % (address, rtf_text(shown)))


def doc_para(name, text="", tail=""):
    return para(DOC_STYLES, name, text)[:-len(r"\par")] + tail + r"\par"


def doc(title, body):
    a4 = (11906, 16838)
    return document(DOC_FONTS, DOC_COLOURS, DOC_STYLES, title, body, paper=a4,
                    margins=(1418, 1418, 1418, 1418))


def contact(pub):
    mail = pub["SupportMail"]
    web = pub["WebSite"]
    product = pub["ProductPage"]
    return [
        doc_para("Normal", "Sie haben eine Frage oder kommen an einer Stelle nicht weiter? "
                 "Wir helfen Ihnen gern. Bitte halten Sie bei einem Problem mit der "
                 "Übertragung die Referenz-Nummer bereit, die Ihnen das Programm genannt hat."),
        doc_para("Contact", pub["Name"]),
        doc_para("Contact", "E-Mail: ", link("mailto:" + mail, mail)),
        doc_para("Contact", "Telefon: %s %s" % (pub["SupportPhone"], pub["SupportPhoneNote"])),
        doc_para("Contact", "Im Internet: ", link(web, web.split("://", 1)[-1])),
        doc_para("Contact", "Alles über die gedruckten Bücher: ",
                 link(product, product.split("://", 1)[-1])),
    ]


def help_rtf(pub):
    P, H2, C, T = "Normal", "heading 2", "Command", "Command Text"
    b = [doc_para("heading 1", "Hilfe zu Kvendo"),
         doc_para(P, "Mit Kvendo schreiben Sie ein Buch über ein Leben, Frage für Frage. "
                  "Das Programm zeigt Ihnen immer eine Frage, und Sie schreiben Ihre Antwort "
                  "in das Feld darunter. Sie brauchen nichts zu speichern: Jede Antwort wird "
                  "sicher aufbewahrt, sobald Sie zu einer anderen Frage gehen, und während "
                  "Sie schreiben zusätzlich etwa jede Minute."),
         doc_para(P, "Lassen Sie sich Zeit. Sie können jederzeit aufhören und später an "
                  "derselben Stelle weiterschreiben; Kvendo öffnet beim nächsten Start die "
                  "Frage, bei der Sie waren. Eine Frage, auf die Ihnen nichts einfällt, "
                  "überspringen Sie einfach. Im fertigen Buch erscheinen nur die Fragen, "
                  "die Sie beantwortet haben."),
         doc_para(H2, "Die Schaltflächen am linken Rand"),
         doc_para(C, "Nächste Frage (Taste F3)"),
         doc_para(T, "Zeigt die nächste Frage. Ihre Antwort wird dabei gespeichert. Nach der "
                  "letzten Frage sagt Ihnen das Programm, dass Sie es geschafft haben."),
         doc_para(C, "Vorherige Frage (Taste F2)"),
         doc_para(T, "Geht eine Frage zurück, zum Beispiel um eine Antwort zu ergänzen."),
         doc_para(C, "Alle Fragen"),
         doc_para(T, "Zeigt eine Liste aller Kapitel und Fragen. Dort sehen Sie, welche "
                  "Fragen Sie schon beantwortet haben, und können mit einem Doppelklick "
                  "oder mit „OK“ zu jeder Frage springen."),
         doc_para(C, "Foto hinzufügen"),
         doc_para(T, "Fügt der aktuellen Frage ein Foto hinzu. Mehr dazu weiter unten unter "
                  "„Fotos“."),
         doc_para(C, "Cover bearbeiten"),
         doc_para(T, "Hier gestalten Sie die Vorderseite Ihres Buches mit einem Foto und "
                  "Ihrem Vornamen. Mehr dazu unter „Das Cover“."),
         doc_para(C, "Druckvorschau"),
         doc_para(T, "Zeigt Ihr Buch so, wie es gedruckt wird, Seite für Seite."),
         doc_para(C, "Buch bestellen"),
         doc_para(T, "Schickt Ihr fertiges Buch an %s, damit Sie es drucken lassen können. "
                  "Mehr dazu unter „Das Buch bestellen“." % pub["Name"]),
         doc_para(C, "Neues Buch"),
         doc_para(T, "Beginnt ein weiteres Buch, zum Beispiel für einen anderen Menschen. "
                  "Ihre bisherigen Bücher bleiben erhalten."),
         doc_para(C, "Buch wechseln"),
         doc_para(T, "Öffnet ein anderes Ihrer Bücher. Diese Schaltfläche erscheint, sobald "
                  "Sie mehr als ein Buch angelegt haben."),
         doc_para(C, "Hilfe (Taste F1)"),
         doc_para(T, "Öffnet diese Hilfe."),
         doc_para(C, "Schließen"),
         doc_para(T, "Beendet Kvendo. Ihre Antwort wird vorher gespeichert."),
         doc_para(P, "Alle Befehle finden Sie auch in einem Menü, das die Kontextmenü-Taste "
                  "Ihrer Tastatur öffnet."),
         doc_para(H2, "Die Tasten F1, F2 und F3"),
         doc_para(P, "F1 öffnet die Hilfe, F2 geht zur vorherigen Frage, F3 zur nächsten "
                  "Frage. So können Sie schreiben, ohne die Hände von der Tastatur zu nehmen."),
         doc_para(H2, "Fotos"),
         doc_para(P, "Zu jeder Frage können Sie ein Foto in Ihr Buch stellen. Klicken Sie auf "
                  "„Foto hinzufügen“ oder auf das graue Feld neben Ihrer Antwort und wählen "
                  "Sie das Bild aus. Kvendo kennt Fotos in den Formaten JPG, PNG, GIF und BMP."),
         doc_para(P, "Danach sehen Sie das Foto groß. Sie können es so übernehmen, wie es ist, "
                  "oder mit gedrückter linker Maustaste einen Ausschnitt markieren und auf "
                  "„Zuschneiden“ klicken. „Rückgängig“ holt das ganze Bild zurück. Mit „OK“ "
                  "kommt das Foto in Ihr Buch; Ihr Original bleibt unverändert."),
         doc_para(P, "Hat eine Frage schon ein Foto, fragt Kvendo beim nächsten Klick, ob Sie "
                  "ein anderes Foto hinzufügen oder das Foto entfernen möchten."),
         doc_para(H2, "Das Cover"),
         doc_para(P, "Unter „Cover bearbeiten“ wählen Sie ein Foto für die Vorderseite und "
                  "tragen den Vornamen ein, der auf dem Buch stehen soll. Rechts sehen Sie "
                  "sofort, wie das Cover aussieht. Ist ein Name zu lang für das Cover, "
                  "erscheint ein roter Hinweis; kürzen Sie den Namen dann bitte etwas."),
         doc_para(H2, "Die Druckvorschau"),
         doc_para(P, "Die Druckvorschau zeigt das ganze Buch mit Titelseiten, Einleitung, "
                  "Ihren Antworten und Fotos. Oben links stellen Sie die Größe der Anzeige "
                  "ein. Die Vorschau öffnet sich bei der Frage, an der Sie gerade schreiben. "
                  "„Schließen“ oder die Taste Esc bringt Sie zurück zu Ihrem Buch."),
         doc_para(P, "Ein Buch kann bis zu 300 Seiten haben. Ab 252 Seiten weist Kvendo Sie "
                  "darauf hin, damit Sie rechtzeitig kürzen können."),
         doc_para(H2, "Das Buch bestellen"),
         doc_para(P, "Wenn Ihr Buch fertig ist, klicken Sie auf „Buch bestellen“. Geben Sie "
                  "eine E-Mail-Adresse an: Ihre eigene oder die eines Menschen, der sich für "
                  "Sie um die Bestellung kümmert. Wählen Sie, ob das Buch einen festen Einband "
                  "(Hardcover) oder einen weichen Einband (Softcover) bekommen soll."),
         doc_para(P, "Dann überträgt Kvendo Ihr Buch über das Internet zu %s. Danach öffnet "
                  "sich auf Wunsch die Bestellseite im Internet-Browser. Dort legen Sie fest, "
                  "wie viele Bücher gedruckt werden, und bezahlen. An die angegebene Adresse "
                  "kommt außerdem eine E-Mail mit allen weiteren Schritten." % pub["Name"]),
         doc_para(H2, "Wo Ihre Bücher gespeichert sind"),
         doc_para(P, "Ihre Bücher liegen im Ordner „Kvendo“ in Ihrem Ordner „Dokumente“, "
                  "jedes Buch in einem eigenen Ordner mit Ihren Antworten und Fotos. Kopieren "
                  "Sie diesen Ordner ab und zu auf einen USB-Stick: So sind Ihre Erinnerungen "
                  "auch dann sicher, wenn der Computer einmal streikt."),
         doc_para(H2, "Kontakt"),
         ]
    b.extend(contact(pub))
    return doc("Hilfe zu Kvendo", b)


def welcome_rtf(pub):
    P, H2 = "Normal", "heading 2"
    b = [doc_para("heading 1", "Willkommen bei Kvendo!"),
         doc_para(P, "Schön, dass Sie da sind. Mit Kvendo entsteht Schritt für Schritt ein "
                  "Buch über ein Leben, und am Ende halten Sie es gedruckt in der Hand."),
         doc_para(H2, "So geht es los"),
         doc_para(P, "1. Gleich sehen Sie die erste Frage. Schreiben Sie Ihre Antwort einfach "
                  "in das Feld darunter, so ausführlich, wie Sie möchten."),
         doc_para(P, "2. Mit „Nächste Frage“ oder der Taste F3 geht es weiter. Ihre Antwort "
                  "wird dabei gespeichert; Sie brauchen sich darum nicht zu kümmern."),
         doc_para(P, "3. Mit „Foto hinzufügen“ stellen Sie ein Foto zur Frage."),
         doc_para(P, "4. In der „Druckvorschau“ sehen Sie jederzeit, wie Ihr Buch aussieht."),
         doc_para(P, "Sie müssen nicht alle Fragen beantworten und nicht alles an einem Tag "
                  "schreiben. Beim nächsten Start geht es dort weiter, wo Sie aufgehört haben."),
         doc_para(P, "Wenn Sie Hilfe brauchen, drücken Sie die Taste F1 oder klicken Sie auf "
                  "„Hilfe“. Dort finden Sie auch, wie Sie uns erreichen."),
         doc_para(P, "Wir wünschen Ihnen viel Freude beim Erinnern und Erzählen!"),
         doc_para(P, "Ihr Team von %s" % pub["Name"]),
         ]
    return doc("Willkommen", b)


def sample_rtf(book_type):
    """A sample book of one type as the program puts it together: title pages,
    introduction, then the first chapters and some history entries of the
    type's catalogue with a made-up answer to every question. The paragraphs
    repeat their style's character formats (word processors keep those on the
    text) but none of its paragraph properties, so a word processor shows what
    the style definitions alone do: the page break before a chapter, keep with
    next."""
    import importlib.util
    spec = importlib.util.spec_from_file_location("catalogues", os.path.join(HERE, "make-catalogues.py"))
    cat = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(cat)

    def p(name, text=""):
        number, _, char = style(BOOK_STYLES, name)
        return r"\pard\plain \s%d %s %s\par" % (number, char, rtf_text(text))
    answer = ("Wir wohnten in einem kleinen Haus am Rand des Dorfes, mit einem Garten voller "
              "Johannisbeeren. Im Sommer saßen wir abends auf der Bank vor der Tür, und "
              "mein Vater erzählte Geschichten aus seiner Jugend.")
    body = titelei_body(TYPES[book_type], publisher()) + [r"\page"] + intro_body(TYPES[book_type])
    chapters = cat.CATALOGUES[book_type]
    for number, ch in enumerate(chapters, 1):
        history = isinstance(ch["questions"][0], cat.H)
        if number > 2 and not history:
            continue
        lines = ["Kapitel %d" % number, ch["title"]]
        body += [p("ChapterTitleFirstLine", lines[0]), p("ChapterTitleLastLine", lines[1])]
        if ch["info"]:
            body += [p("ChapterInfo", ch["info"]), p("SpaceParagraph")]
        for i, q in enumerate(ch["questions"][:4]):
            if history:
                title = q.title.split("\n")
                body.append(p("HistoryYear", title[0]))
                for k, line in enumerate(title[1:], 2):
                    body.append(p("HistoryContextLast" if k == len(title) else "HistoryContext", line))
            else:
                body.append(p("Question", cat.word(q, book_type)))
            body += [p("Paragraph", " ".join([answer] * (1 + i % 3))), p("Paragraph", "Das ist lange her."),
                     p("SpaceParagraph")]
    return book_document("Probeseiten", body, footer=True)


def write(path, text):
    data = text.encode("ascii")  # everything beyond ASCII is escaped
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--sample":
        write(sys.argv[3], sample_rtf(sys.argv[2]))
        return
    pub = publisher()
    for t, words in TYPES.items():
        folder = os.path.join(TEMPLATE, t)
        write(os.path.join(folder, "template.rtf"), template_rtf())
        write(os.path.join(folder, "titelei.rtf"), titelei_rtf(words, pub))
        write(os.path.join(folder, "intro.rtf"), intro_rtf(words))
    write(os.path.join(PROGRAM, "help.rtf"), help_rtf(pub))
    write(os.path.join(PROGRAM, "welcome.rtf"), welcome_rtf(pub))
    print("written")


if __name__ == "__main__":
    main()
