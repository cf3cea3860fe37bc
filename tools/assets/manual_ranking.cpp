// manual/go30.html: what the online score ranking is and how to enter it from the launcher.
#include "manual_pages.h"

namespace nova::assets {

namespace {

// Keeps the ranking help page as a constant block of HTML and hands it out through one function,
// which passes it to manual_document with a title. The block is a raw string literal, so quotes,
// line breaks and Japanese text stand as typed, and the first )html" ends it. Nothing is
// substituted into it: the 150000 point threshold, the field lengths of 30, 40 and 50 and the
// quoted launcher messages are plain text, to be edited by hand when those rules or messages
// change. The navigation links work by matching the section ids what, how, form and notes.
constexpr const char* BODY = R"html(<main>
<header>
<p class="kicker">Score attack</p>
<h1>NOVA</h1>
<p class="subtitle">Online ranking</p>
</header>
<nav>
<a href="#what">What it is</a>
<a href="#how">How to enter</a>
<a href="#form">The form</a>
<a href="#notes">Good to know</a>
<a href="manual.html">Flight manual</a>
</nav>

<section id="what">
<h2>What it is</h2>
<p>The NOVA score attack is an online ranking of the best scores. Each entry carries the player's
handle name, the score, a comment, the input device it was played with and, if the player chooses,
the replay of the game.</p>
<p>What you send is your <strong>high score</strong> as the game saved it, together with the check
value the game stores beside it. A score from a saved file that was edited by hand counts as 0.</p>
</section>

<section id="how">
<h2>How to enter</h2>
<ol>
<li>In the launcher press <strong>RANKING</strong>. The panel asks you to choose a mode
(<span class="panel-text" lang="ja">モードを選択してください.</span>): <strong>REGIST</strong> to enter your
score, <strong>VIEW</strong> to show this page, <strong>CLOSE</strong> to go back.</li>
<li>Press <strong>REGIST</strong>. The launcher asks whether to upload the replay file as well
(<span class="panel-text" lang="ja">リプレイファイルを同時にアップロードしますか?</span>): <strong>YES</strong>
or <strong>NO</strong>.</li>
<li>With <strong>YES</strong> the launcher first prepares your saved replay
(<span class="panel-text" lang="ja">リプレイファイルのアップロードの準備をしています...</span>).</li>
<li>The entry form opens in the launcher's view. Fill it in and press
<strong>登録する</strong> (register) to send it.</li>
</ol>
<p class="note">Only scores of <strong>more than 150000 points</strong> can be entered. Below that the
launcher answers <span class="panel-text" lang="ja">スコアが最低基準をクリアしていません. 登録できません.</span>
(the score does not reach the minimum) and no form opens.</p>
</section>

<section id="form">
<h2>The form</h2>
<table>
<tr><th>スコア</th><td>score: your high score, filled in for you</td></tr>
<tr><th>ハンドルネーム</th><td>handle name, up to 30 characters, shown in the ranking</td></tr>
<tr><th>メールアドレス</th><td>mail address, up to 40 characters; needed to tell players apart and to reach
you, and <strong>never shown</strong> in the ranking, so enter it correctly</td></tr>
<tr><th>コメント</th><td>comment, up to 50 characters</td></tr>
<tr><th>入力デバイス</th><td>input device, read from your saved replay: keyboard (キーボード) or joystick
(ゲームパッド)</td></tr>
<tr><th>リプレイ</th><td>replay upload: yes (アップロードする) or no (アップロードしない)</td></tr>
</table>
<p class="note">Sending a replay takes a little longer; after pressing the button, wait until the
page answers.</p>
</section>

<section id="notes">
<h2>Good to know</h2>
<ul>
<li>The replay and the input device come from the replay you saved last, with <kbd>S</kbd> on the
game-over screen. Save the replay of your best game before you enter it, so the replay matches the
score.</li>
<li>Without a saved replay the entry is sent without one, and the input device stays empty.</li>
<li>The launcher builds the form afresh from your saved files each time you press YES or NO, so a
new high score can be entered the next time you open the launcher.</li>
<li>The ranking list itself is kept by the ranking server that receives the form.</li>
</ul>
</section>
<footer>NOVA &middot; score attack &middot; <a href="manual.html">flight manual</a></footer>
</main>
)html";

}  // namespace

// Builds the page anew on each call and returns it by value; no file is written here and no state
// is kept. BODY starts at the main element and ends with its closing tag, so a change to the
// content belongs there and not in this call. The title argument is separate from the visible h1
// and subtitle inside BODY, so renaming the page means editing both places.
std::string ranking_page() { return manual_document("NOVA - online ranking", BODY); }

}  // namespace nova::assets
