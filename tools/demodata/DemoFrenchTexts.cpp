// The second language of the stand-in texts: French for the words the windows show on their
// buttons, tabs, headings and labels (and the titles drawn with them) and for some tooltips. Every
// other text falls back to English, as the text table does for a language that lacks a text.
#include <map>
#include <string>

#include "tools/demodata/DemoData.h"

namespace demodata {

const std::map<int, std::string>& FrenchTexts() {
    static const std::map<int, std::string> texts = [] {
        DemoTextTable t;
        t.Add({
            // The tabs of the character frame and the titles of its pages. The last four tabs are
            // 49 pixels wide: "Macros", "Options" and "Config" fit them where "Raccourcis",
            // "Préférences" and "Réglages" ran into each other.
            {712, "Personnage"},
            {1151, "Personnage"},
            {866, "Inventaire"},
            {1152, "Inventaire"},
            {1153, "Sorts"},
            {603, "Métiers"},
            {1071, "Métiers"},
            {1154, "Métiers"},
            {1091, "Guilde"},
            {1155, "Guilde"},
            {763, "Groupe"},
            {1156, "Groupe"},
            {859, "Macros"},
            {1157, "Macros"},
            {8, "_Options"},
            {1158, "Options"},
            {1308, "Config"},
            // The statistics window.
            {700, "Caract."},
            {1159, "Caract."},
            {1160, "Pouvoirs"},
            {860, "Valider"},
            {765, "Jeu de rôle"},
            {1216, "Jeu de rôle"},
            {1238, "Jeu de rôle"},
            {1225, "JcJ"},
            {1239, "JcJ"},
            {1150, "Macro"},
            {1303, "Macro"},
            // The macro window.
            {7, "Effacer"},
            {25, "Effacer"},
            {1166, "Effacer"},
            {697, "Nom"},
            {846, "Nom"},
            {877, "Nom"},
            {882, "Nom"},
            {878, "Touche"},
            // The options and settings windows.
            // The Chat category's button has 33 pixels between its border and the next button's:
            // "Tchat" takes 34, and "Chat" is the English word.
            {1297, "Disc."},
            {844, "Discussion"},
            {1298, "Combat"},
            {1299, "Écran"},  // the Display category's button: "Affichage" met its border
            {1310, "Affichage"},
            {1300, "Interface"},
            {1301, "Ancien"},
            {1302, "Journal"},
            {1304, "Radar"},
            {1305, "Vidéo"},
            {1189, "Rétablir"},
            {1306, "Rétablir"},
            {1307, "Rétablir IG"},
            {580, "CPU faible"},
            {885, "Son"},
            {889, "Muet"},
            {9, "Version"},
            {598, "Vos personnages"},
            {599, "Jouer ce personnage"},
            {1309, "Visiter"},
            {744, "Journal de discussion"},
            {894, "nom du fichier"},
            // The life and target windows.
            {848, "PV"},
            {849, "PM"},
            {1062, "Rétablir"},
            // The party window.
            {286, "Vie"},
            {883, "Vie"},
            {963, "Nombre"},
            {751, "Inviter"},
            {959, "Inviter"},
            {1098, "Inviter"},
            {1179, "Inviter"},
            {752, "Exclure"},
            {961, "Exclure"},
            {1099, "Exclure"},
            {1181, "Exclure"},
            {960, "Quitter"},
            {1165, "Quitter"},
            {1180, "Quitter"},
            {962, "Partager"},
            // The chat window.
            {845, "Canaux"},
            {847, "Titre"},
            {1164, "Ajouter"},
            {1195, "Demande"},
            {829, "Guildes"},
            {1252, "Guildes"},
            // The merchant, steal and trade windows.
            {913, "Acheter"},
            {920, "Vendre"},
            {1135, "Vendre"},
            {1232, "Échange"},
            {1233, "Échange"},
            {914, "Objet"},
            {1140, "Objet"},
            {915, "Prix"},
            {916, "Qté"},  // the merchant's and the trainer's column is 41 pixels wide
            {1131, "Quantité"},
            {1141, "Quantité"},
            {867, "Marchand"},
            {450, "Or"},
            {917, "Or"},
            {918, "Total"},
            {919, "Reste"},
            {925, "Voler"},
            {1184, "Voler"},
            // The chests' and the auction house's item kinds.
            {1112, "Armures"},
            {1083, "Potions"},
            {1113, "Jambières"},
            {445, "Armure"},
            {448, "Armure"},
            {1036, "Armure"},
            {1114, "Bottes"},
            {1349, "Armure"},
            {1115, "Gants"},
            {1116, "Casques"},
            {1117, "Bijoux"},
            {1118, "Potions"},
            {1119, "Capes"},
            {1120, "Parch."},  // the kinds' buttons are 60 pixels wide
            {1355, "Bottes"},
            {1121, "Divers"},
            {1353, "Gants"},
            {1122, "Armes"},
            {1123, "Boucliers"},
            {1124, "Deux mains"},
            {1125, "Autres"},
            {1185, "Quête"},
            {1126, "Chercher"},
            // The auction house and its sell form.
            {1143, "Achat direct"},
            {1230, "Achat direct"},
            {1129, "Retirer"},
            {1130, "Enchérir"},
            {1137, "Enchérir"},
            {1315, "Mes enchères"},
            {1132, "Prix d'achat direct"},
            {1133, "Prix de départ"},
            {1134, "Durée (jours)"},
            {26, "Annuler"},
            {854, "Annuler"},
            {1136, "Annuler"},
            // Some of the windows' tooltips.
            {295, "Dépenser les points affichés"},
            {383, "Effacer le raccourci choisi"},
            {391, "Son activé ou coupé"},
            {579, "Options pour un ordinateur lent"},
            {597, "Passer au personnage choisi"},
            {741, "Chaque option à sa valeur par défaut"},
        });
        return t.Take();
    }();
    return texts;
}

}  // namespace demodata
