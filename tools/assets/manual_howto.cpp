// manual/manual.html: how to play, from the launcher's buttons to the boss and the replays.
#include "manual_pages.h"

namespace nova::assets {

namespace {

constexpr const char* HEADER = R"html(<main>
<header id="top">
<h1>NOVA</h1>
<p class="subtitle"><span class="kicker">Flight manual</span> KORVA-LUMEN NOVA</p>
</header>
<a class="to-contents" href="#top">&uarr; contents</a>
<nav>
<a href="#story">Story</a>
<a href="#start">Starting</a>
<a href="#controls">Controls</a>
<a href="#playfield">Playfield</a>
<a href="#keys">Your keys</a>
<a href="#window">Window keys</a>
<a href="#ship">Ship and life</a>
<a href="#shots">Shots</a>
<a href="#hand">The hand</a>
<a href="#chains">Chains</a>
<a href="#items">Items</a>
<a href="#bomb">Bomb</a>
<a href="#boss">Boss and rescue</a>
<a href="#end">Game over</a>
<a href="#pictures">Picture pages</a>
<a href="#replays">Replays</a>
<a href="#practice">Practice</a>
<a href="#score">Score</a>
<a href="go30.html">Ranking</a>
</nav>
)html";

// Like the other sections that get a picture, this one goes through with_figure(), which needs the
// closing h2 tag directly followed by a newline. The "hand" class gives the weapon's name the same
// red glow wherever the manual mentions it.
constexpr const char* STORY = R"html(
<section id="story">
<h2>Story</h2>
<p>Night lies over the sea. Below the clouds a machine-city reaches to the horizon, and out of it
rises a fleet that fills the sky. One slim ship flies out to meet it, carrying a weapon no other
craft has: a <span class="hand">hand on a chain</span>, strong enough to crush its enemies and
careful enough to carry home whatever it catches.</p>
<p>At the end of the flight the city's guardian is waiting, a huge machine with two arms. Bring it
down before the countdown runs out. When it falls, a carrier comes down out of the dark with
something precious: catch it with the hand and bring it home. That is the rescue.</p>
</section>
)html";

// The buttons are row headings, so they take the th style and do not wrap. The go30.html link is
// relative and works only while both pages share a folder.
constexpr const char* STARTING = R"html(
<section id="start">
<h2>Starting</h2>
<p>Everything starts from the launcher, <strong>NOVAexec</strong>:</p>
<table>
<tr><th>START</th><td>starts the game. On the very first start it first prepares the game's pictures,
which takes a moment; after that the game starts at once.</td></tr>
<tr><th>MANUAL</th><td>shows this manual.</td></tr>
<tr><th>RANKING</th><td>the online score ranking: <strong>REGIST</strong> sends your best score,
<strong>VIEW</strong> shows the <a href="go30.html">ranking page</a>.</td></tr>
<tr><th>QUIT</th><td>closes the launcher.</td></tr>
</table>
<p>The game opens on its title screen with two choices: <strong>start</strong> a game, or look at the
<strong>picture pages</strong>. Choose with <kbd>&uarr;</kbd> <kbd>&darr;</kbd> (or the stick) and
confirm with <kbd>C</kbd>.</p>
</section>
)html";

constexpr const char* CONTROLS = R"html(
<section id="controls">
<h2>Controls</h2>
<table>
<thead><tr><th>Action</th><th>Keyboard</th><th>Game controller</th><th>Other joystick</th></tr></thead>
<tr><td>Move the ship</td><td><kbd>&larr;</kbd> <kbd>&rarr;</kbd> <kbd>&uarr;</kbd> <kbd>&darr;</kbd></td><td>left stick or d-pad</td><td>stick</td></tr>
<tr><td>Fire</td><td><kbd>C</kbd></td><td><kbd>A</kbd></td><td>button 0</td></tr>
<tr><td>Aim and throw the <span class="hand">hand</span></td><td><kbd>X</kbd> hold to aim, release to throw</td><td><kbd>X</kbd></td><td>button 7</td></tr>
<tr><td>Aim the hand straight down</td><td><kbd>S</kbd></td><td><kbd>B</kbd></td><td>button 6</td></tr>
<tr><td>Eat the item the hand carries</td><td><kbd>X</kbd> or <kbd>S</kbd> while the hand is out</td><td><kbd>X</kbd> or <kbd>B</kbd></td><td>button 7 or 6</td></tr>
<tr><td>Bomb</td><td><kbd>Z</kbd></td><td>right shoulder or <kbd>Y</kbd></td><td>button 1</td></tr>
</table>
<p class="note">A <strong>game controller</strong> is a pad whose layout the system knows (most
common pads; others through a mapping in the <code>SDL_GAMECONTROLLERCONFIG</code> setting). Any
other joystick is read by its button numbers, counted from 0. The stick counts as pushed once it is
past the middle of its travel. The first pad or joystick attached is used, also one plugged in while
the game runs; keyboard and pad work together, and a replay remembers whether the pad was used.</p>
</section>
)html";

constexpr const char* PLAYFIELD = R"html(
<section id="playfield">
<h2>The playfield</h2>
<p>The fleet is orange; its shots are violet, magenta and cyan with a light rim, and they are what
costs you life. Items wear a dark outline and a tag while they can be grabbed: only the hand takes
them. The rare jewels carry no tag; see <a href="#items">Items</a>.</p>
</section>
)html";

constexpr const char* KEYS_FILE = R"html(
<section id="keys">
<h2>Your own keys: keys.cfg</h2>
<p>The file <code>keys.cfg</code> in the game's data folder (beside <code>gamedata.dat</code>) holds the
keys of the eight game controls. The game writes it with the defaults the first time it starts in a
window and reads it at every start; without it, the defaults hold. One line per control,
<code>control = key</code>, with the key names the system uses, in any case; lines starting with
<code>#</code> are comments:</p>
<pre>fire = J
hand = K
hand_down = L
bomb = Space
left = A
right = D
up = W
down = S</pre>
<p class="note">Key names such as <code>J</code>, <code>5</code>, <code>Space</code>, <code>Return</code>,
<code>Left Shift</code>, <code>Right Ctrl</code> or <code>Keypad 8</code>. A control the file leaves out
keeps its default key, and one key may serve two controls. A line the game cannot use (an unknown
control or key, a window key, a control given twice) leaves that control as it was, and the game says
so in one line when it starts; the file itself is never changed. The window keys below cannot be
moved.</p>
</section>
)html";

// The LIMITER reading runs backwards: 160 frames a second reads 100 %, 260 reads 0 %. The note on
// normal speed covers the times in every other section. A bomb of about two seconds, for example,
// is some 320 frames, which pass in about 1.2 seconds at the fastest setting.
constexpr const char* WINDOW_KEYS = R"html(
<section id="window">
<h2>Window keys</h2>
<table>
<tr><th><kbd>Esc</kbd></th><td>quits the game at once.</td></tr>
<tr><th><kbd>F1</kbd></th><td>switches between full screen and a window.</td></tr>
<tr><th><kbd>F2</kbd></th><td>switches the colour of the flash and the burst that show when an item is eaten
or destroyed: violet and dark blue (the starting setting) or red.</td></tr>
<tr><th><kbd>F5</kbd></th><td>on the title screen: loads your saved replay, which starts to play a moment later.</td></tr>
<tr><th><kbd>F6</kbd></th><td>on the title screen: loads the other replay file, <code>nrd.dat</code>, and plays it the same way.</td></tr>
<tr><th><kbd>F11</kbd> <kbd>F12</kbd></th><td>slower and faster. The game starts at 160 frames a second and
can be raised step by step to 260; while you change it the screen shows <code>LIMITER</code> with the
distance to the fastest setting: 100&nbsp;% at the normal speed, 0&nbsp;% at the fastest. The setting
is not kept; every run starts at the normal speed. Not on the picture pages.</td></tr>
</table>
<p class="note">Everything in the game is counted in frames, so a faster setting makes the whole game
faster. Times in this manual are at the normal speed.</p>
</section>
)html";

// The icons cover 3 x 3 = 9 of the 10 units, which is why the last single unit shows none. At 3
// units a hit, a full ship that never heals goes 10, 7, 4, 1 and is wrecked by the fourth hit. The
// same life figures return in BOMB, ITEMS and BOSS and have to agree.
constexpr const char* SHIP = R"html(
<section id="ship">
<h2>Ship and life</h2>
<p>Your ship dives in through the clouds; you take over once it has settled in the lower part of the
screen. It is not fast, and it gets slower with every item the hand brings home.</p>
<p>The ship has <strong>10 units of life</strong>, shown bottom right as three icons that stand for
three units each: full icons pulse, the last one dims as its units go, and with only a single unit
left no icon shows at all.</p>
<ul>
<li>Every enemy bullet or enemy that touches the ship costs <strong>3 units</strong>. Ramming an
ordinary enemy destroys it, but gives no points.</li>
<li>After a hit the ship flickers and shakes for about a second, and nothing can hit it during that time.</li>
<li>A bomb costs 1 unit; eating an item gives 1 back (never more than 10).</li>
<li>When the life is gone the ship is wrecked and the game is over.</li>
</ul>
</section>
)html";

// The rate is given at the normal speed: ten volleys a second at 160 frames are about one every 16
// frames.
constexpr const char* SHOTS = R"html(
<section id="shots">
<h2>Shots</h2>
<p>Hold <kbd>C</kbd> to fire: each volley is a heavy shot straight ahead and two light shots fanning out
to the sides, a new volley about ten times a second. While the shots fly, <kbd>&uarr;</kbd> spreads the
fan wider and <kbd>&darr;</kbd> draws it narrower. Each shot is spent on the first enemy it hits.</p>
</section>
)html";

// An ordered list, because the steps follow one another within a single throw. The return step is
// what the rest of the manual builds on: the chain bonus and the delivery of an item are both paid
// when the hand is caught, and eating is possible only before that.
constexpr const char* HAND = R"html(
<section id="hand">
<h2>The hand</h2>
<p>The <span class="hand">hand</span> is the ship's own weapon, a fist on a chain.</p>
<ol>
<li><strong>Aim.</strong> Hold <kbd>X</kbd>. The ship stops and an arrow shows the aim, which always
starts pointing straight up. <kbd>&larr;</kbd> and <kbd>&rarr;</kbd> turn it. <kbd>S</kbd> aims the hand
straight down at once (you can still turn it afterwards); pressing <kbd>S</kbd> alone starts an aim
pointing down.</li>
<li><strong>Throw.</strong> Let go of the buttons: the hand shoots out along the arrow, slowing down as
it goes.</li>
<li><strong>Punch.</strong> Every enemy it touches on the way out takes a blow, hardest right after the
throw and almost nothing at the very end of its flight.</li>
<li><strong>Grab.</strong> On the way out it grabs the first item it touches (one per throw).</li>
<li><strong>Return.</strong> Then the chain reels it back to the ship. It is caught once it reaches the
ship after its flight; until then it hovers around you.</li>
</ol>
<p>While the hand is out you can move and fire as usual, but you cannot aim again until it is back.</p>
</section>
)html";

// The factor is one less than the number of enemies, so a single enemy would earn 0 and the bonus
// begins at two: enemies worth 100 and 200 pay 1 x 300. SCORE repeats the formula in its table, so
// change both together.
constexpr const char* CHAINS = R"html(
<section id="chains">
<h2>Chains</h2>
<p>Destroy two or more enemies with one throw of the hand and you earn a <strong>chain bonus</strong>
when the hand comes home: (number of enemies &minus; 1) &times; the points of all of them. Three enemies
worth 100, 200 and 300 pay 2 &times; 600 = 1200 on top of their own 600. The chain count shows in the
bottom right corner with the word CHAIN, and every further enemy of the same throw makes its explosion
ring a little higher.</p>
<p class="note">Enemies destroyed by shots or the bomb do not count for the chain.</p>
</section>
)html";

constexpr const char* ITEMS = R"html(
<section id="items">
<h2>Items and eating</h2>
<p>Items float through the stage. Only the hand can take them: grabbing one gives its points, and the
hand shows what it carries above the ship.</p>
<ul>
<li><strong>Bring it home:</strong> when the hand is caught with an item, you earn <strong>2000
points</strong> and the item joins the row of delivered items at the bottom of the screen. Every
delivery makes the ship a little slower for the rest of the game.</li>
<li><strong>Eat it:</strong> while the hand is still out, press <kbd>X</kbd> or <kbd>S</kbd>: the item is
eaten and the ship gets <strong>1 unit of life</strong> back (up to 10); the screen flashes. An eaten
item is not delivered.</li>
</ul>
<p>Some items are <strong>rare</strong>: five jewels of the stage, which float by without a tag, and
the boss's own item. Each rare item you deliver unlocks one of the
<a href="#pictures">picture pages</a>, but only when that game ends with a successful rescue.</p>
RARE_FIGURE
<p class="note">A bomb destroys items caught in its column. During the stage their points are still
yours, but the item is lost.</p>
</section>
)html";

// Needing 2 units for a cost of 1 means that a bomb can never use up the last unit. From full
// life, holding the key gives nine bombs in a row, 10 down to 1, if nothing else changes the life.
constexpr const char* BOMB = R"html(
<section id="bomb">
<h2>Bomb</h2>
<p>Press <kbd>Z</kbd>: a glowing body rises from the ship, widening as it climbs and leaving smoke
behind. For about two seconds everything in its column is struck: enemies take heavy damage, and
enemy bullets are wiped out for 1 point each. While a bomb runs, nothing can hit the ship.</p>
<p>A bomb costs <strong>1 unit of life</strong> and needs at least 2. Holding <kbd>Z</kbd> fires the next
bomb as soon as one ends, as long as the life lasts.</p>
</section>
)html";

// The body pays 20000 + 1000 x (life - 1): 29000 with all ten units, 20000 with one. In the last
// chance, six delivered items give two units, taking the life from 1 to 3. The rescue heading is
// an h3, so the figure still goes under the section's own h2.
constexpr const char* BOSS = R"html(
<section id="boss">
<h2>The boss and the rescue</h2>
<p>At the end of the stage the ship sinks into a scene before the battle; hold <kbd>X</kbd> to skip
the rest of it. Then the guardian arrives: a huge machine with two arms that swing, strike and fire.
It cannot be hurt while it moves into place.</p>
<ul>
<li>A <strong>countdown</strong> slides in at the bottom left. It starts at 18000, turns yellow at 5000
and red at 2000. If it runs out, the boss withdraws and the game ends without a rescue.</li>
<li>Each arm can be destroyed on its own: <strong>15000 points</strong>. Destroying the body ends the
fight: <strong>20000 points</strong> plus 1000 for every unit of life above one.</li>
<li><strong>Last chance:</strong> with exactly one unit of life left during the fight, hold
<kbd>S</kbd>, <kbd>X</kbd> and <kbd>Z</kbd> together. The ship throws away the items it has delivered
and gets one unit of life back for every three of them.</li>
</ul>
<h3>The rescue</h3>
<p>When the boss has fallen, a blinking carrier appears high above and slowly sinks, then releases the
boss's item (5000 points when grabbed). Catch it with the hand and <strong>bring it home</strong>: the
ship flies away upward and the game ends in success. If the item drifts away, is destroyed by your bomb
or is eaten, the rescue fails.</p>
</section>
)html";

// The id is "end", unlike the constant's name, and the navigation bar links to that id. Both keys
// save the high score and the unlocked pages; S adds only the replay.
constexpr const char* GAME_OVER = R"html(
<section id="end">
<h2>Game over</h2>
<p>Every game ends on the game-over screen: after the wreck when the life is gone, or after the boss
battle has been decided. When the prompt appears:</p>
<table>
<tr><th><kbd>C</kbd></th><td>back to the title screen.</td></tr>
<tr><th><kbd>S</kbd></th><td>back to the title screen and <strong>save the replay</strong> of this game.</td></tr>
</table>
<p>Either way the high score and your unlocked picture pages are saved.</p>
</section>
)html";

// ITEMS links here by id as well as the navigation bar, so two places follow a renamed id. The
// pages unlock only under the condition given there: a rare item delivered in a game that ends in
// a rescue.
constexpr const char* PICTURES = R"html(
<section id="pictures">
<h2>Picture pages</h2>
<p>Choose <strong>picture pages</strong> on the title screen to look at the pictures you have unlocked
(it does nothing until the first one is unlocked). <kbd>&larr;</kbd> and <kbd>&rarr;</kbd> turn to the
previous or next unlocked page, <kbd>&uarr;</kbd> and <kbd>&darr;</kbd> scroll a page that is taller than
the screen, and <kbd>C</kbd> returns to the title.</p>
</section>
)html";

constexpr const char* REPLAYS = R"html(
<section id="replays">
<h2>Replays</h2>
<p>Every game is recorded as you play. Save it with <kbd>S</kbd> on the game-over screen; the saved
replay replaces the one before.</p>
<p>Leave the title screen alone for about forty seconds and the game plays your saved replay as a
demonstration, labelled as such, with an icon for the keyboard or the joystick it was played with.
Any game key or button ends the demonstration. <kbd>F5</kbd> loads the saved replay again and
<kbd>F6</kbd> loads the other replay file; either then starts after a moment. Sound effects are silent
during a demonstration.</p>
<p class="note">The files live in the game's data folder: <code>rd2.dat</code> is your saved replay,
<code>nrd.dat</code> the one <kbd>F6</kbd> plays, and <code>gamedata.dat</code> keeps the high score and
the unlocked pages. The high score is stored with a check value: when it does not match (the score
was edited by hand, or the file is damaged), the game starts from a high score of 0 and with no
pages unlocked.</p>
<p id="watching">To study a replay at your own pace, start the game with <code>nova --watch FILE</code>
(<code>rd2.dat</code>, <code>nrd.dat</code> or any replay file; an installed game keeps the first two
in <code>~/.local/share/nova</code>). <kbd>Space</kbd> pauses and resumes,
<kbd>.</kbd> steps one frame while paused, <kbd>+</kbd> and <kbd>-</kbd> change the speed from a
quarter to eight times, <kbd>&larr;</kbd> <kbd>&rarr;</kbd> jump 10 seconds, <kbd>Page Up</kbd>
<kbd>Page Down</kbd> a minute, <kbd>Home</kbd> and <kbd>End</kbd> go to the start and the game over,
and <kbd>1</kbd> to <kbd>9</kbd> to that tenth of the game. <kbd>H</kbd> shows the hit boxes,
<kbd>I</kbd> the controls held, <kbd>B</kbd> the bar with the position, the boss's entry and the
speed. A replay downloaded from the ranking page is saved wherever your browser keeps downloads
(usually the Downloads folder in your home folder): watch it from there, or copy it as
<code>nrd.dat</code> into the folder of your saves to have <kbd>F6</kbd> play it.</p>
</section>
)html";

constexpr const char* PRACTICE = R"html(
<section id="practice">
<h2>Practice</h2>
<p>Two practice starts help you learn the stage and the boss. Start the game by hand from its data
folder with one or both of them (the launcher always starts a normal game):</p>
<table>
<tr><th><code>nova --practice-immune</code></th><td>nothing harms the ship, so a whole stage reaches the boss.</td></tr>
<tr><th><code>nova --practice-boss</code></th><td>every game begins at the boss battle.</td></tr>
</table>
<p>A practice game shows <strong>PRACTICE</strong> above the life gauge. It never saves the high
score or a replay and unlocks no picture pages; the attract demonstration always plays a real game.</p>
</section>

)html";

// Gathers amounts already given in CHAINS, ITEMS, BOMB and BOSS; they are typed text, so a changed
// rule must be edited in both places. The boss item comes to 5000 + 2000 = 7000 when brought home,
// the usual delivery bonus included. The closing main tag at the end matches the one opened in
// HEADER.
constexpr const char* SCORE = R"html(
<section id="score">
<h2>Score</h2>
<table>
<tr><th>Enemy destroyed by a shot, the hand or a bomb</th><td>its own points</td></tr>
<tr><th>Chain bonus</th><td>(enemies &minus; 1) &times; their points, for two or more in one throw</td></tr>
<tr><th>Item grabbed</th><td>its own points</td></tr>
<tr><th>Item brought home</th><td>2000</td></tr>
<tr><th>Bullet wiped out by a bomb</th><td>1</td></tr>
<tr><th>Boss arm</th><td>15000 each</td></tr>
<tr><th>Boss body</th><td>20000 + 1000 for every unit of life above one</td></tr>
<tr><th>Boss item grabbed</th><td>5000, and 2000 more when it is brought home</td></tr>
</table>
<p>The high score and the score show at the top of the screen. To enter the online ranking, see the
<a href="go30.html">ranking page</a>.</p>
</section>
<footer>NOVA &middot; flight manual &middot; <a href="go30.html">ranking</a></footer>
</main>
)html";

}  // namespace

namespace {

// A section with a picture after its heading.
std::string with_figure(const char* section, const char* file) {
  // The section is copied because the constants are read-only and the insertion changes the text.
  std::string s = section;
  // Finds the first closing h2 tag that ends its line. Sections passed here must contain one, as
  // the position is used without a test.
  const std::size_t at = s.find("</h2>\n");
  // The searched text is six characters long, counting the newline, so the figure starts on a line
  // of its own between the heading and the first paragraph.
  return s.insert(at + 6, manual_figure(file));
}

}  // namespace

std::string manual_page() {
  std::string body = HEADER;
  body += with_figure(STORY, "enemies.png");
  for (const char* part : {STARTING, CONTROLS}) body += part;
  body += with_figure(PLAYFIELD, "playfield.png");
  for (const char* part : {KEYS_FILE, WINDOW_KEYS}) body += part;
  body += with_figure(SHIP, "ship.png");
  body += SHOTS;
  body += with_figure(HAND, "hand.png");
  body += CHAINS;
  std::string items = with_figure(ITEMS, "items.png");
  items.replace(items.find("RARE_FIGURE"), 11, manual_figure("rare.png"));
  body += items;
  body += BOMB;
  body += with_figure(BOSS, "boss.png");
  for (const char* part : {GAME_OVER, PICTURES, REPLAYS, PRACTICE}) body += part;
  body += with_figure(SCORE, "panel.png");
  return manual_document("NOVA - flight manual", body);
}

}  // namespace nova::assets
