#!/usr/bin/env python3
"""Writes the question catalogues data/program/Template/<type>/content.xml.

The five book types share much of their life story, so the questions live
here once, with the wording for each type where it differs. The files are
written byte for byte as the program itself saves a book (CRLF line ends,
the same indentation, "&", "<" and ">" escaped), so a template survives a
load and a save unchanged.

Run from anywhere:  python3 tools/make-catalogues.py
"""

import os

TYPES = ["Oma", "Opa", "Mama", "Papa", "Du"]   # <style> 1 to 5, in this order
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "program", "Template")


def v(**variants):
    """One question worded per book type; a missing type falls back to 'other'."""
    return variants


def word(q, t):
    if isinstance(q, dict):
        return q.get(t, q.get("other"))
    return q


class H:
    """A history entry: the year, then one or two lines of plain facts."""

    def __init__(self, year, *lines):
        self.title = "\n".join((year,) + lines)


def chapter(title, info, *questions):
    return {"title": title, "info": info, "questions": list(questions)}


HISTORY_INFO = {
    "grand": "Du hast viele Jahre deutscher Geschichte miterlebt. Zu jedem Jahr steht hier "
             "ein Ereignis, über das damals alle gesprochen haben. Erzähle, wie du es erlebt "
             "hast: Wo warst du, wie hast du davon erfahren, was hat es für dich bedeutet?",
    "parent": "Manche Ereignisse vergisst man nie. Zu jedem Jahr steht hier eines, das viele "
              "Menschen bewegt hat. Erzähle mir, was du davon noch weißt: Wo warst du, wie alt "
              "warst du, was hast du damals gedacht?",
    "self": "Zu jedem Jahr steht hier ein Ereignis, über das damals alle gesprochen haben. "
            "Schreibe auf, was du davon erlebt hast und woran du dich erinnerst.",
}

HISTORY_GRAND = [
    H("1948", "Am 20. Juni wird in den drei Westzonen die D-Mark eingeführt.",
      "Wenige Tage später beginnt die Luftbrücke für das blockierte West-Berlin."),
    H("1949", "Am 23. Mai wird das Grundgesetz verkündet: Die Bundesrepublik entsteht.",
      "Am 7. Oktober wird die DDR gegründet."),
    H("1953", "Am 17. Juni kommt es in der DDR zu einem Volksaufstand.",
      "Sowjetische Panzer schlagen ihn nieder."),
    H("1954", "Deutschland wird in Bern Fußballweltmeister.",
      "Im Endspiel am 4. Juli schlägt die Mannschaft Ungarn mit 3:2."),
    H("1961", "Am 13. August beginnt der Bau der Berliner Mauer."),
    H("1963", "John F. Kennedy besucht im Juni West-Berlin: „Ich bin ein Berliner.“",
      "Am 22. November wird er in Dallas ermordet."),
    H("1967", "Im August beginnt in der Bundesrepublik das Farbfernsehen."),
    H("1969", "Am 21. Juli betritt Neil Armstrong als erster Mensch den Mond.",
      "Millionen Menschen sehen die Bilder in der Nacht live im Fernsehen."),
    H("1972", "Die Olympischen Sommerspiele finden in München statt.",
      "Der Anschlag auf die israelische Mannschaft überschattet die Spiele."),
    H("1989", "Am 9. November fällt die Berliner Mauer."),
    H("1990", "Am 3. Oktober wird Deutschland wiedervereinigt."),
    H("2002", "Am 1. Januar wird der Euro in Deutschland zum Bargeld."),
]

HISTORY_PARENT = [
    H("1986", "Am 26. April explodiert im Kernkraftwerk Tschernobyl ein Reaktor."),
    H("1989", "Am 9. November fällt die Berliner Mauer."),
    H("1990", "Am 3. Oktober wird Deutschland wiedervereinigt.",
      "Im Juli gewinnt die deutsche Mannschaft in Rom die Fußballweltmeisterschaft."),
    H("1995", "Christo und Jeanne-Claude verhüllen im Sommer den Berliner Reichstag."),
    H("1999", "Am 11. August ist über Süddeutschland eine totale Sonnenfinsternis zu sehen."),
    H("2001", "Am 11. September lenken Terroristen entführte Flugzeuge in das World Trade Center "
      "in New York und in das Pentagon.",
      "Die beiden Türme des World Trade Centers stürzen ein."),
    H("2002", "Am 1. Januar wird der Euro in Deutschland zum Bargeld."),
    H("2005", "Angela Merkel wird als erste Frau Bundeskanzlerin."),
    H("2006", "Die Fußballweltmeisterschaft findet in Deutschland statt.",
      "Viele nennen diesen Sommer das „Sommermärchen“."),
    H("2014", "Deutschland wird in Rio de Janeiro zum vierten Mal Fußballweltmeister."),
    H("2020", "Die Corona-Pandemie erreicht Deutschland.",
      "Im März schließen Schulen, Kitas und viele Geschäfte."),
]

HISTORY_SELF = [
    H("1969", "Am 21. Juli betritt Neil Armstrong als erster Mensch den Mond."),
    H("1974", "Deutschland wird im eigenen Land Fußballweltmeister.",
      "Das Endspiel in München gewinnt die Mannschaft 2:1 gegen die Niederlande."),
    H("1986", "Am 26. April explodiert im Kernkraftwerk Tschernobyl ein Reaktor."),
    H("1989", "Am 9. November fällt die Berliner Mauer."),
    H("1990", "Am 3. Oktober wird Deutschland wiedervereinigt."),
    H("1999", "Am 11. August ist über Süddeutschland eine totale Sonnenfinsternis zu sehen."),
    H("2001", "Am 11. September lenken Terroristen entführte Flugzeuge in das World Trade Center "
      "in New York und in das Pentagon.",
      "Die beiden Türme des World Trade Centers stürzen ein."),
    H("2002", "Am 1. Januar wird der Euro in Deutschland zum Bargeld."),
    H("2006", "Die Fußballweltmeisterschaft findet in Deutschland statt.",
      "Viele nennen diesen Sommer das „Sommermärchen“."),
    H("2014", "Deutschland wird in Rio de Janeiro zum vierten Mal Fußballweltmeister."),
    H("2020", "Die Corona-Pandemie erreicht Deutschland.",
      "Im März schließen Schulen, Kitas und viele Geschäfte."),
]

# --- Oma and Opa: the grandchild asks ----------------------------------------

GRAND = [
    chapter("Meine Wurzeln",
            "Jede Lebensgeschichte beginnt vor der eigenen Geburt. Erzähle von der Familie, "
            "aus der du kommst.",
            "Wann und wo bist du geboren? Was hat man dir über den Tag deiner Geburt erzählt?",
            "Wie hießen deine Eltern, und woher stammten sie?",
            "Was für ein Mensch war deine Mutter? Woran erinnerst du dich besonders gern?",
            "Was für ein Mensch war dein Vater? Was hast du von ihm gelernt?",
            "Welche Arbeit hatten deine Eltern, und wie sah ihr Alltag aus?",
            "Hast du deine Großeltern noch kennengelernt? Was weißt du von ihnen?",
            "Hast du Geschwister? Wie seid ihr als Kinder miteinander ausgekommen?",
            "Weißt du, warum du deinen Vornamen bekommen hast? Hattest du auch einen Spitznamen?",
            "Welche Geschichten über unsere Familie wurden immer wieder erzählt?"),
    chapter("Kindheit", "",
            "In was für einem Haus oder in welcher Wohnung bist du aufgewachsen? "
            "Beschreibe dein Zuhause einmal, Zimmer für Zimmer.",
            "Hattest du ein eigenes Zimmer, oder mit wem hast du es geteilt?",
            "Womit hast du als Kind am liebsten gespielt, drinnen und draußen?",
            "Wer waren deine Freundinnen und Freunde, und was habt ihr zusammen angestellt?",
            "Bei welchen Arbeiten im Haus, im Garten oder auf dem Hof musstest du helfen?",
            "Was kam bei euch auf den Tisch? Hattest du ein Lieblingsessen, "
            "und gab es etwas, das du gar nicht mochtest?",
            "Wie habt ihr Weihnachten gefeiert? Erinnerst du dich an ein Geschenk, "
            "über das du dich besonders gefreut hast?",
            "Wie wurden bei euch Geburtstage gefeiert?",
            "Wofür wurdest du als Kind gelobt, und wofür gab es Ärger?",
            "Gab es Tiere bei euch im Haus oder auf dem Hof?",
            "Wovor hattest du als Kind Angst, und wer hat dich dann getröstet?",
            "Was ist deine schönste Erinnerung an deine Kindheit?"),
    chapter("Schulzeit", "",
            "Erinnerst du dich an deinen ersten Schultag? Hattest du eine Schultüte?",
            "Wie sah deine Schule aus, und wie bist du jeden Morgen dorthin gekommen?",
            "Welche Lehrerin oder welcher Lehrer ist dir im Gedächtnis geblieben, und warum?",
            "Welche Fächer mochtest du, und mit welchen hast du dich schwergetan?",
            "Wie viele Kinder saßen in deiner Klasse, und wie ging es im Unterricht zu?",
            "Was habt ihr in den Pausen gemacht?",
            "Hast du einmal einen Streich gespielt? Erzähle!",
            v(Oma="Wer war deine beste Schulfreundin oder dein bester Schulfreund, "
                  "und was habt ihr zusammen erlebt?",
              Opa="Wer war dein bester Schulfreund oder deine beste Schulfreundin, "
                  "und was habt ihr zusammen erlebt?"),
            "Wie hast du deine Schulferien verbracht?",
            "Wie lange bist du zur Schule gegangen, und wie hast du deinen Abschluss gefeiert?"),
    chapter("Jugend", "",
            v(Oma="Wie hast du als junges Mädchen deine freie Zeit verbracht?",
              Opa="Wie hast du als Jugendlicher deine freie Zeit verbracht?"),
            "Welche Musik hast du gehört, und zu welchen Liedern hast du getanzt?",
            "Was war damals Mode? Hattest du ein Kleidungsstück, auf das du besonders stolz warst?",
            "Wohin seid ihr ausgegangen: zum Tanz, ins Kino, an den Badesee?",
            "Wie streng waren deine Eltern? Wann musstest du abends zu Hause sein?",
            "Wer war damals dein Vorbild?",
            "Hattest du ein Hobby, einen Verein oder einen Sport, der dir viel bedeutet hat?",
            "Wofür hast du dein erstes selbst verdientes Geld ausgegeben?",
            "Erinnerst du dich an deine erste Liebe?",
            "Wovon hast du damals für dein Leben geträumt?"),
    chapter("Ausbildung und Beruf", "",
            "Was wolltest du als Kind einmal werden?",
            "Wie hast du deinen Beruf gefunden? Wer hat dir dabei geraten?",
            "Erzähle von deiner Lehre, deiner Ausbildung oder deinem Studium.",
            "Erinnerst du dich an deinen ersten Arbeitstag?",
            "Wie viel hast du am Anfang verdient, und was konnte man sich davon leisten?",
            "Wie sah ein ganz gewöhnlicher Arbeitstag bei dir aus?",
            "Welche Kolleginnen und Kollegen sind dir in Erinnerung geblieben?",
            "Worauf bist du in deinem Berufsleben besonders stolz?",
            "Gab es schwere Zeiten im Beruf, und wie bist du durch sie hindurchgekommen?",
            "Wie hast du Arbeit und Familie unter einen Hut gebracht?",
            "Wie war es für dich, als du in Rente gegangen bist?"),
    chapter("Liebe und Ehe", "",
            "Wie und wo hast du deine große Liebe kennengelernt?",
            "Was hat dir an diesem Menschen als Erstes gefallen?",
            "Wie sah euer erstes Rendezvous aus?",
            "Wer hat wem den Heiratsantrag gemacht, und wie war das?",
            "Erzähle von eurer Hochzeit: Wo habt ihr gefeiert, wer war dabei, "
            "was gab es zu essen?",
            v(Oma="Wie sah dein Hochzeitskleid aus, und wer hat es ausgesucht oder genäht?",
              Opa="Was hast du bei der Hochzeit getragen, und wie sah deine große Liebe an diesem Tag aus?"),
            "Habt ihr eine Hochzeitsreise gemacht? Wohin ging es?",
            "Wo war eure erste gemeinsame Wohnung, und wie habt ihr sie eingerichtet?",
            "Welche gemeinsamen Erlebnisse verbinden euch besonders?",
            "Was ist dein Rat für eine lange und glückliche Partnerschaft?"),
    chapter("Meine Kinder", "",
            v(Oma="Wie hast du gemerkt, dass du zum ersten Mal schwanger warst, "
                  "und was hast du da gefühlt?",
              Opa="Wie hast du erfahren, dass du zum ersten Mal Vater wirst, "
                  "und was hast du da gefühlt?"),
            "Erzähle von der Geburt deines ersten Kindes.",
            "Wie habt ihr die Namen für eure Kinder ausgesucht?",
            "Wie sah euer Familienleben aus, als die Kinder klein waren? Wie verlief ein Sonntag?",
            "Was haben deine Kinder gern gespielt, und was haben sie angestellt?",
            "Welche Feste und Bräuche hat eure Familie gepflegt?",
            "Wohin seid ihr mit der Familie in den Urlaub gefahren?",
            "Was war für dich das Schwerste daran, Kinder großzuziehen?",
            v(Oma="Was hast du als Mutter anders gemacht als deine eigenen Eltern?",
              Opa="Was hast du als Vater anders gemacht als deine eigenen Eltern?"),
            "An welche Erlebnisse mit deinen Kindern denkst du besonders gern zurück?",
            "Wie war es für dich, als die Kinder aus dem Haus gingen?"),
    chapter("Enkelkinder", "",
            v(Oma="Wie hast du erfahren, dass du Oma wirst, und was hast du da gefühlt?",
              Opa="Wie hast du erfahren, dass du Opa wirst, und was hast du da gefühlt?"),
            "Erinnerst du dich an den Tag, an dem du dein erstes Enkelkind im Arm gehalten hast?",
            "Was unternimmst du am liebsten mit deinen Enkelkindern?",
            v(Oma="Was ist anders daran, Oma zu sein, als Mutter zu sein?",
              Opa="Was ist anders daran, Opa zu sein, als Vater zu sein?"),
            "Welche Eigenschaften deiner Enkel erkennst du in dir selbst oder in der Familie wieder?",
            "Welche lustigen Sätze deiner Enkelkinder hast du nie vergessen?",
            "Welches Rezept, welches Lied oder welches Spiel möchtest du an deine Enkel weitergeben?",
            "Was wünschst du deinen Enkelkindern für ihr Leben?"),
    chapter("Zeitgeschichte", HISTORY_INFO["grand"], *HISTORY_GRAND),
    chapter("Alltag, Heimat und Hobbys", "",
            "An welchen Orten hast du in deinem Leben gewohnt? Wo ist für dich Heimat?",
            "Wie hat sich der Ort, in dem du aufgewachsen bist, seitdem verändert?",
            "Erinnerst du dich an euer erstes Auto, den ersten Fernseher oder das erste Telefon?",
            "Welche Erfindung hat dein Leben am meisten verändert?",
            "Welche Hobbys haben dich durch dein Leben begleitet?",
            "Welche Bücher, Filme oder Lieder haben dich besonders berührt?",
            "Welche Reise hat dich am meisten beeindruckt?",
            "Was kochst du am liebsten? Schreibe dein Lieblingsrezept auf.",
            "Welche Menschen außerhalb der Familie waren dir besonders wichtig?"),
    chapter("Was mich bewegt", "",
            "Was gibt dir Kraft, wenn es einmal schwer wird?",
            "Welche Rolle haben Glaube oder Religion in deinem Leben gespielt?",
            "Was war die schwerste Zeit in deinem Leben, und wie bist du durch sie hindurchgekommen?",
            "Gab es eine Entscheidung, die deinem Leben eine neue Richtung gegeben hat?",
            "Welche Werte waren dir immer wichtig?",
            "Worüber kannst du heute noch herzlich lachen?",
            "Was hat dich das Leben gelehrt?"),
    chapter("Rückblick und Wünsche", "",
            "Wenn du an dein Leben zurückdenkst: Welcher Tag war der glücklichste?",
            "Worauf bist du besonders stolz?",
            "Gibt es etwas, das du heute anders machen würdest?",
            "Was hättest du gern noch erlebt oder gelernt?",
            "Welchen Rat gibst du uns Jüngeren mit auf den Weg?",
            "Was möchtest du deiner Familie unbedingt noch sagen?",
            "Wie möchtest du, dass wir uns an dich erinnern?",
            "Was möchtest du zum Schluss noch erzählen?"),
]

# --- Mama and Papa: the child asks --------------------------------------------

PARENT = [
    chapter("Woher du kommst",
            "Bevor es mich gab, hattest du schon ein ganzes Leben. Erzähle mir davon, "
            "von Anfang an.",
            "Wann und wo bist du geboren? Was hat man dir über diesen Tag erzählt?",
            "Erzähle mir von deinen Eltern, meinen Großeltern: Was waren sie für Menschen?",
            "Was hast du von deiner Mutter gelernt, und was von deinem Vater?",
            "Hast du deine eigenen Großeltern noch gekannt? Was weißt du über sie?",
            "Hast du Geschwister? Wie war es, mit ihnen aufzuwachsen?",
            "Warum heißt du so, wie du heißt?",
            "Welche Geschichten werden in unserer Familie immer wieder erzählt?",
            "Gibt es in der Familie einen Gegenstand, hinter dem eine besondere Geschichte steckt?"),
    chapter("Deine Kindheit", "",
            "Wo bist du aufgewachsen? Beschreibe mir euer Zuhause.",
            "Womit hast du als Kind am liebsten gespielt?",
            "Wer waren deine besten Freundinnen und Freunde, und was habt ihr zusammen erlebt?",
            "Was war dein Lieblingsessen, als du klein warst?",
            "Wie habt ihr Weihnachten und Geburtstage gefeiert?",
            "Wohin seid ihr in den Urlaub gefahren?",
            "Was hast du als Kind angestellt, und was haben deine Eltern dazu gesagt?",
            "Welche Fernsehsendungen, Bücher oder Hörspiele hast du geliebt?",
            "Wovor hattest du als Kind Angst?",
            "Was ist deine schönste Erinnerung an deine Kindheit?"),
    chapter("Schule und Jugend", "",
            "Erinnerst du dich an deinen ersten Schultag?",
            "Welche Fächer mochtest du, und welche gar nicht?",
            "Welche Lehrerin oder welcher Lehrer hat dich geprägt?",
            "Was hast du als Teenager in deiner freien Zeit gemacht?",
            "Welche Musik hast du gehört, und was hing bei dir an der Wand?",
            "Was war damals Mode, und was hast du am liebsten getragen?",
            "Wo habt ihr euch am Wochenende getroffen?",
            "Worüber hast du dich mit deinen Eltern gestritten?",
            "Erinnerst du dich an deine erste große Liebe?",
            "Wie hast du deinen Schulabschluss gefeiert?"),
    chapter("Ausbildung und Beruf", "",
            "Was wolltest du als Kind werden?",
            "Wie hast du deinen Beruf gefunden?",
            "Erzähle mir von deiner Ausbildung oder deinem Studium.",
            "Erinnerst du dich an deinen ersten Arbeitstag?",
            "Was macht dir an deiner Arbeit Freude?",
            "Worauf bist du in deinem Beruf stolz?",
            "Wie hast du Arbeit und Familie zusammengebracht, als ich klein war?",
            "Was würdest du mir für mein Berufsleben raten?"),
    chapter("Liebe", "",
            "Wie und wo hast du deine große Liebe kennengelernt?",
            "Was hat dich an diesem Menschen als Erstes verzaubert?",
            "Wie war euer erstes Treffen?",
            "Wann wusstest du, dass ihr zusammengehört?",
            "Habt ihr geheiratet? Erzähle mir von diesem Tag.",
            "Wo habt ihr zum ersten Mal zusammen gewohnt?",
            "Wie habt ihr euch eure Zukunft als Familie vorgestellt?",
            "Was ist dein Rat für die Liebe?"),
    chapter("Als du auf mich gewartet hast", "",
            v(Mama="Wie und wann hast du gemerkt, dass du mit mir schwanger warst?",
              Papa="Wie und wann hast du erfahren, dass du Vater wirst?"),
            v(Mama="Wem hast du es als Erstes erzählt, und wie hat er oder sie reagiert?",
              Papa="Was war dein erster Gedanke, und wem hast du es als Erstes erzählt?"),
            v(Mama="Wie ging es dir in der Schwangerschaft? Hattest du besondere Gelüste?",
              Papa="Wie hast du die Monate der Schwangerschaft erlebt?"),
            v(Mama="Wann hast du mich zum ersten Mal gespürt?",
              Papa="Erinnerst du dich an das erste Ultraschallbild oder daran, "
                   "wie du mich zum ersten Mal gespürt hast?"),
            "Wie hast du dir mich vorgestellt, bevor ich auf der Welt war?",
            "Wie habt ihr meinen Namen ausgesucht? Welche Namen standen noch zur Wahl?",
            v(Mama="Wie habt ihr alles für meine Ankunft vorbereitet?",
              Papa="Wie habt ihr alles für meine Ankunft vorbereitet? "
                   "Hast du selbst etwas gebaut oder eingerichtet?"),
            "Welche Sorgen und welche Hoffnungen hattest du in dieser Zeit?",
            v(Mama="Was hast du dir vorgenommen, was für eine Mutter du sein wolltest?",
              Papa="Was hast du dir vorgenommen, was für ein Vater du sein wolltest?"),
            "Was hat sich in deinem Leben verändert, als klar war, dass ich komme?"),
    chapter("Der Tag meiner Geburt", "",
            "Wann und wo bin ich zur Welt gekommen? Weißt du noch die Uhrzeit?",
            "Wie hat alles angefangen? Erzähle vom Weg ins Krankenhaus oder davon, "
            "wie die Geburt begann.",
            "Wer war bei meiner Geburt dabei?",
            "Wie groß und wie schwer war ich, und wie habe ich ausgesehen?",
            "Was hast du gefühlt, als du mich zum ersten Mal im Arm gehalten hast?",
            "Wem hast du als Erstes von meiner Geburt erzählt?",
            "Wer hat uns in den ersten Tagen besucht, und was haben sie mitgebracht?",
            "Wie war es, als wir zum ersten Mal zusammen nach Hause kamen?",
            "Was war damals in der Welt los, als ich geboren wurde?"),
    chapter("Meine ersten Jahre", "",
            "Wie waren die ersten Wochen mit mir? Habe ich gut geschlafen?",
            "Wann habe ich zum ersten Mal gelächelt?",
            "Was war mein erstes Wort?",
            "Wann habe ich meine ersten Schritte gemacht?",
            "Was habe ich am liebsten gegessen, und was habe ich sofort wieder ausgespuckt?",
            "Welches Kuscheltier oder Spielzeug war mir das liebste?",
            "Welche Lieder hast du mir vorgesungen, welche Geschichten vorgelesen?",
            "Wie haben wir meinen ersten Geburtstag gefeiert?",
            "Wie war mein erster Tag in der Krippe, im Kindergarten oder bei der Tagesmutter?",
            "Welche lustigen Dinge habe ich als kleines Kind gesagt oder getan?",
            "Wann hast du dir große Sorgen um mich gemacht?",
            "Wie war mein erster Schultag?"),
    chapter("Unser Familienleben", "",
            "Wie sah bei uns ein ganz gewöhnlicher Tag aus?",
            "Was haben wir am Wochenende am liebsten unternommen?",
            "Welche Familienrituale und Traditionen sind dir wichtig?",
            "Wie haben wir Weihnachten, Ostern und Geburtstage gefeiert?",
            "Welcher gemeinsame Urlaub ist dir besonders in Erinnerung geblieben?",
            "Welches Gericht gab es bei uns immer wieder? Schreibe das Rezept auf.",
            "Worüber haben wir am meisten gelacht?",
            "Worüber haben wir gestritten, und wie haben wir uns wieder vertragen?",
            "Welche Eigenschaft von dir erkennst du in mir wieder?",
            "Worauf bist du bei mir besonders stolz?"),
    chapter("Zeitgeschichte", HISTORY_INFO["parent"], *HISTORY_PARENT),
    chapter("Was du mir mitgeben möchtest", "",
            "Was hast du durch mich über das Leben gelernt?",
            "Welche Werte möchtest du mir mitgeben?",
            "Was gibt dir Kraft, wenn es einmal schwer wird?",
            "Welche Fehler hast du gemacht, aus denen ich etwas lernen kann?",
            "Welche Bücher, Lieder oder Filme sollte ich unbedingt kennen?",
            "Was sollte ich über dich wissen, das ich vielleicht noch nicht weiß?",
            "Welche Träume hast du noch für dich selbst?",
            "Was wünschst du dir für meine Zukunft?",
            "Was möchtest du mir zum Schluss noch sagen?"),
]

# --- Du: the writer tells their own life, asked as a friend would -------------

SELF = [
    chapter("Wo alles anfing",
            "Dies ist deine Geschichte, erzählt von dir selbst. Fang ganz vorne an.",
            "Wann und wo bist du geboren? Was hat man dir über diesen Tag erzählt?",
            "Erzähle von deinen Eltern: Was waren sie für Menschen?",
            "Was hast du von deiner Mutter mitbekommen, und was von deinem Vater?",
            "Hast du deine Großeltern gekannt? Was verbindest du mit ihnen?",
            "Hast du Geschwister? Wie war euer Verhältnis früher, und wie ist es heute?",
            "Wie bist du zu deinem Vornamen gekommen?",
            "Welche Geschichten aus deiner Familie erzählst du selbst gern weiter?",
            "Welche Eigenschaft zieht sich in deiner Familie durch die Generationen?"),
    chapter("Kindheit", "",
            "Wo bist du aufgewachsen? Beschreibe das Zuhause deiner Kindheit.",
            "Wie sah dein Kinderzimmer aus?",
            "Womit hast du am liebsten gespielt, drinnen und draußen?",
            "Wer waren deine Freundinnen und Freunde, und was habt ihr zusammen erlebt?",
            "Welche Gerüche und Geräusche erinnern dich sofort an deine Kindheit?",
            "Wie habt ihr Feste gefeiert: Weihnachten, Ostern, Geburtstage?",
            "Wohin ging es in den Ferien?",
            "Was hast du als Kind angestellt?",
            "Was wolltest du werden, als du klein warst?",
            "Was ist deine schönste Erinnerung an deine Kindheit?"),
    chapter("Schulzeit", "",
            "Erinnerst du dich an deinen ersten Schultag?",
            "Wie sah deine Schule aus, und wie bist du hingekommen?",
            "Welche Lehrerin oder welcher Lehrer hat dich geprägt?",
            "Welche Fächer lagen dir, und welche nicht?",
            "Was war in deiner Klasse los? Erzähle von Streichen und Klassenfahrten.",
            "Erzähle von deiner besten Freundin oder deinem besten Freund aus der Schulzeit.",
            "Was ist dir in der Schule schwergefallen?",
            "Welcher Moment in der Schulzeit hat dich stolz gemacht?",
            "Wie hast du deinen Schulabschluss erlebt?"),
    chapter("Jugend", "",
            "Wie hast du in deinen Teenagerjahren deine freie Zeit verbracht?",
            "Welche Musik hast du gehört? Welches Lied bringt dich sofort in diese Zeit zurück?",
            "Was war damals Mode, und was hast du getragen?",
            "Wo habt ihr euch getroffen, und wohin seid ihr ausgegangen?",
            "Worüber hast du mit deinen Eltern gestritten?",
            "Wer war damals dein Vorbild?",
            "Erinnerst du dich an deine erste Liebe?",
            "Wofür hast du dein erstes selbst verdientes Geld ausgegeben?",
            "Wann hast du dich zum ersten Mal richtig erwachsen gefühlt?",
            "Wovon hast du damals geträumt?"),
    chapter("Ausbildung und Beruf", "",
            "Wie ging es für dich nach der Schule weiter?",
            "Erzähle von deiner Ausbildung oder deinem Studium.",
            "Wo hast du zum ersten Mal allein gewohnt, und wie war das?",
            "Erinnerst du dich an deinen ersten Arbeitstag?",
            "Welche Stationen hatte dein Berufsleben?",
            "Welche Kolleginnen, Kollegen oder Vorgesetzten haben dich geprägt?",
            "Worauf bist du in deinem Beruf besonders stolz?",
            "Gab es Rückschläge, und was hast du aus ihnen gelernt?",
            "Was bedeutet Arbeit für dich?",
            "Was würdest du einem jungen Menschen raten, der heute in deinem Beruf anfängt?"),
    chapter("Liebe und Freundschaft", "",
            "Wie und wo bist du deiner großen Liebe begegnet?",
            "Was hat dich an diesem Menschen als Erstes berührt?",
            "Erzähle von einem Tag, an dem du besonders verliebt warst.",
            "Wie habt ihr Höhen und Tiefen gemeinsam gemeistert?",
            "Wer ist deine älteste Freundin oder dein ältester Freund, "
            "und wie habt ihr euch kennengelernt?",
            "Was macht für dich eine gute Freundschaft aus?",
            "Welche Menschen haben dich ein Stück deines Weges begleitet, "
            "und was hast du von ihnen gelernt?",
            "Gab es einen Abschied, der dir schwergefallen ist?",
            "Was hast du über die Liebe gelernt?"),
    chapter("Familie", "",
            "Was bedeutet Familie für dich?",
            "Wer gehört heute zu deiner Familie, ob verwandt oder nicht?",
            "Wie hast du dir dein eigenes Zuhause geschaffen?",
            "Welche Traditionen aus deiner Kindheit hast du beibehalten, "
            "und welche hast du neu eingeführt?",
            "Welches Familienfest ist dir besonders in Erinnerung geblieben?",
            "Welches Gericht gehört für dich zur Familie? Schreibe das Rezept auf.",
            "Wenn du Kinder hast: Wie sind sie in dein Leben gekommen, "
            "und was hat dich das Elternsein gelehrt?",
            "Wem in deiner Familie möchtest du einmal Danke sagen, und wofür?"),
    chapter("Zuhause und Alltag", "",
            "An welchen Orten hast du im Lauf deines Lebens gewohnt?",
            "Wo fühlst du dich zu Hause?",
            "Wie sieht ein ganz gewöhnlicher Tag bei dir aus?",
            "Welcher Platz in deiner Wohnung oder deinem Haus ist dir der liebste?",
            "Welche Dinge besitzt du, die dir besonders viel bedeuten?",
            "Wie hat sich der Alltag im Laufe deines Lebens verändert?",
            "Welche technische Neuerung hat dein Leben am meisten verändert?",
            "Was kochst oder isst du am liebsten?"),
    chapter("Reisen und Leidenschaften", "",
            "Welche Reise hat dich am meisten beeindruckt?",
            "Welchen Ort möchtest du unbedingt noch sehen?",
            "Welche Hobbys begleiten dich schon lange?",
            "Welche Bücher, Filme oder Lieder haben dich geprägt?",
            "Welche Rolle spielt Sport in deinem Leben, heute oder früher?",
            "Wobei vergisst du die Zeit?",
            "Hast du etwas gesammelt oder selbst gemacht, worauf du stolz bist?",
            "Setzt du dich für andere ein, in einem Verein, in der Nachbarschaft oder im Ehrenamt?",
            "Was würdest du gern noch lernen?"),
    chapter("Zeitgeschichte", HISTORY_INFO["self"], *HISTORY_SELF),
    chapter("Wendepunkte", "",
            "Welche Entscheidung hat deinem Leben eine neue Richtung gegeben?",
            "Gab es einen Zufall, ohne den dein Leben ganz anders verlaufen wäre?",
            "Was war die schwerste Zeit in deinem Leben, und was hat dir geholfen?",
            "Welcher Mensch hat dir im richtigen Moment zur Seite gestanden?",
            "Wann hast du all deinen Mut zusammengenommen?",
            "Welcher Tag war der glücklichste in deinem Leben?",
            "Welche Rolle spielen Glaube oder Überzeugungen in deinem Leben?",
            "Worauf bist du heute stolz?"),
    chapter("Heute und morgen", "",
            "Wie würdest du dich heute in wenigen Sätzen beschreiben?",
            "Was ist dir heute wichtiger als früher, und was weniger wichtig?",
            "Worüber kannst du herzlich lachen?",
            "Was würdest du deinem jüngeren Ich sagen?",
            "Welche Träume möchtest du dir noch erfüllen?",
            "Was wünschst du dir für die Menschen, die du liebst?",
            "Welchen Rat möchtest du weitergeben?",
            "Wofür bist du dankbar?",
            "Was möchtest du zum Schluss noch erzählen?"),
]

CATALOGUES = {"Oma": GRAND, "Opa": GRAND, "Mama": PARENT, "Papa": PARENT, "Du": SELF}


def encode(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def element(indent, tag, text):
    return " " * indent + "<" + tag + ">" + encode(text) + "</" + tag + ">\r\n"


def book_text(style, chapters, t):
    out = ['<?xml version="1.0" encoding="utf-8" ?>\r\n<book>\r\n',
           "  <style>%d</style>\r\n" % style,
           "  <name></name>\r\n",
           "  <coverimage></coverimage>\r\n",
           "  <covername></covername>\r\n",
           "  <content>\r\n"]
    for number, ch in enumerate(chapters, 1):
        for i, q in enumerate(ch["questions"]):
            out.append("    <question>\r\n")
            if i == 0:
                out.append(element(6, "chaptertitle", "Kapitel %d\n%s" % (number, ch["title"])))
                if ch["info"]:
                    out.append(element(6, "chapterinfo", ch["info"]))
            if isinstance(q, H):
                out.append(element(6, "style", "2"))
                out.append(element(6, "title", q.title))
            else:
                text = word(q, t)
                if not text:
                    raise SystemExit("no wording for %s: %r" % (t, q))
                out.append(element(6, "style", "1"))
                out.append(element(6, "title", text))
            out.append(element(6, "answer", ""))
            out.append(element(6, "image", ""))
            out.append("    </question>\r\n")
    out.append("  </content>\r\n</book>\r\n")
    return "".join(out)


def main():
    for style, t in enumerate(TYPES, 1):
        chapters = CATALOGUES[t]
        folder = os.path.join(ROOT, t)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "content.xml"), "wb") as f:
            f.write(book_text(style, chapters, t).encode("utf-8"))
        count = sum(len(c["questions"]) for c in chapters)
        print("%-4s %2d chapters, %3d questions" % (t, len(chapters), count))


if __name__ == "__main__":
    main()
